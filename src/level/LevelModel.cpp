#include "level/LevelModel.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cstring>
#include <filesystem>
#include <memory>

#include <unistd.h>
#include "engine/FileSystem.h"
#include "engine/ReplacementFiles.h"
#include "level/CompMan.h"
#include "level/CryptoMan.h"
#include "level/SeasonDocument.h"
#include "level/SeasonCountCache.h"
#include "util/AtomicFile.h"
#include "util/Utils.h"

namespace {

// The index base of the first renumbering pass of getAlignLevelData: far above any real index,
// so that old and new indices never collide.
constexpr int TEMP_IDX_BASE = 10000;

// The C atoi rules (leading white space, an optional sign, digits up to the first non-digit, 0
// without digits), with values beyond the int range clamped instead of undefined.
int atoiValue(const char* text) {
    if (text == nullptr) return 0;
    while (std::isspace(static_cast<unsigned char>(*text))) ++text;
    bool negative = false;
    if (*text == '+' || *text == '-') negative = *text++ == '-';
    long long value = 0;
    while (std::isdigit(static_cast<unsigned char>(*text))) {
        value = value * 10 + (*text++ - '0');
        if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

std::string valueOf(const rapidxml::xml_base<>* item) { return std::string(item->value(), item->value_size()); }

// An attribute's value, or the empty text when the node has no such attribute: a missing number
// therefore reads as 0, like an empty one.
std::string attributeOf(const rapidxml::xml_node<>* node, const char* name) {
    const rapidxml::xml_attribute<>* attribute = node->first_attribute(name);
    return attribute == nullptr ? std::string() : valueOf(attribute);
}

int intAttributeOf(const rapidxml::xml_node<>* node, const char* name) {
    // Values are NUL-terminated in place (default parse flags), so atoi reads them directly.
    const rapidxml::xml_attribute<>* attribute = node->first_attribute(name);
    return attribute == nullptr ? 0 : atoiValue(attribute->value());
}

// Attribute text with the XML character references for the ampersand, the angle brackets and the
// double quote.
std::string escapeAttribute(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c; break;
        }
    }
    return out;
}

std::string levelElementName(int level) { return "level-" + std::to_string(level); }

void appendInt(std::string& out, int value) {
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, result.ptr);
}

// `name="value"` with a number, after a blank.
void appendIntAttribute(std::string& out, const char* name, int value) {
    out += ' ';
    out += name;
    out += "=\"";
    appendInt(out, value);
    out += '"';
}

// The level's content, one element a line, indented, for the plain form; or the same elements
// without indentation or line breaks for the body that is enciphered. It starts with a line end
// (plain form only) and ends with the two spaces that begin the closing tag's line.
std::string levelBodyText(const LevelData& data, bool plain) {
    const char* outer = plain ? "    " : "";
    const char* inner = plain ? "      " : "";
    const char* lineEnd = plain ? "\n" : "";
    std::string body;
    body.reserve(64 + 48 * data.getDots().size() + 56 * data.getLines().size() + 4 * data.getSolution().size());
    body += lineEnd;
    body += outer;
    body += "<dots>";
    body += lineEnd;
    for (const auto& [pos, dot] : data.getDots()) {
        body += inner;
        body += "<dot";
        appendIntAttribute(body, "idx", dot->idx);
        appendIntAttribute(body, "type", dot->type);
        appendIntAttribute(body, "pos", dot->pos);
        body += "/>";
        body += lineEnd;
    }
    body += outer;
    body += "</dots>";
    body += lineEnd;
    body += lineEnd;
    body += outer;
    body += "<lines>";
    body += lineEnd;
    for (const tLineData* line : data.getLines()) {
        body += inner;
        body += "<line";
        appendIntAttribute(body, "type", line->type);
        appendIntAttribute(body, "dot1", line->dot1);
        appendIntAttribute(body, "dot2", line->dot2);
        appendIntAttribute(body, "status", line->status);
        body += "/>";
        body += lineEnd;
    }
    body += outer;
    body += "</lines>";
    body += lineEnd;
    body += lineEnd;
    body += outer;
    body += "<solution idxlist=\"";
    for (size_t i = 0; i < data.getSolution().size(); ++i) {
        if (i > 0) body += ',';
        appendInt(body, data.getSolution()[i]);
    }
    body += "\"/>";
    body += lineEnd;
    body += "  ";
    return body;
}

// Reads every node from the first element of that name on (whatever the later siblings are
// named) and hands each to `take`; false, taking nothing, when there are more than `most`.
template <typename Take>
bool forEachFromFirst(rapidxml::xml_node<>* parent, const char* name, int most, Take take) {
    int count = 0;
    for (rapidxml::xml_node<>* node = parent->first_node(name); node != nullptr; node = node->next_sibling()) {
        if (++count > most) return false;
    }
    for (rapidxml::xml_node<>* node = parent->first_node(name); node != nullptr; node = node->next_sibling()) {
        take(node);
    }
    return true;
}

// Dots, lines and solution from the node that holds them (the level element, or the document of a
// deciphered body).
bool readLevelContent(rapidxml::xml_node<>* holder, LevelData& out) {
    rapidxml::xml_node<>* dots = holder->first_node("dots");
    if (dots == nullptr) return false;
    const bool dotsRead = forEachFromFirst(dots, "dot", LevelModel::MAX_DOT_ELEMENTS, [&out](rapidxml::xml_node<>* node) {
        auto* dot = new tDotData();
        dot->idx = intAttributeOf(node, "idx");
        dot->type = intAttributeOf(node, "type");
        dot->pos = intAttributeOf(node, "pos");
        out.addDot(dot);
    });
    if (!dotsRead) return false;

    rapidxml::xml_node<>* lines = holder->first_node("lines");
    if (lines == nullptr) return true;
    const bool linesRead = forEachFromFirst(lines, "line", LevelModel::MAX_LINE_ELEMENTS, [&out](rapidxml::xml_node<>* node) {
        auto line = std::make_unique<tLineData>();
        line->type = intAttributeOf(node, "type");
        line->dot1 = intAttributeOf(node, "dot1");
        line->dot2 = intAttributeOf(node, "dot2");
        line->status = intAttributeOf(node, "status");
        line->drawCnt = 0;
        if (out.addLine(line.get())) line.release();  // a second line for a pair is dropped
    });
    if (!linesRead) return false;

    rapidxml::xml_node<>* solution = holder->first_node("solution");
    if (solution == nullptr) return true;
    const std::string idxList = attributeOf(solution, "idxlist");
    if (idxList.empty()) return true;
    for (const std::string& piece : Utils::getVecFromDelimStr(idxList, ",")) out.addSolution(atoiValue(piece.c_str()));
    return true;
}

// The season file as it stands: parsed, or treated as absent when missing or malformed.
struct OldSeason {
    SeasonDocument document;
    tSeason header;
    int levelCnt = 0;
    bool read = false;
    // The file is there but could not be read or parsed.
    bool damaged = false;
    // A level of the parsed file did not read, so a rewrite would lose (part of) it.
    bool levelLost = false;
};

void loadOldSeason(const std::string& path, OldSeason& old) {
    const SeasonDocument::State state = old.document.load(path);
    old.read = state == SeasonDocument::State::Parsed;
    old.damaged = state == SeasonDocument::State::Malformed || state == SeasonDocument::State::Unreadable;
    old.header = old.read ? readSeasonHeader(old.document.doc()) : tSeason();
    old.levelCnt = old.read ? countSeasonLevels(old.document.doc(), old.header) : 0;
}

// How the old file was kept aside before a replacement.
enum class KeptAside { No, Linked, Renamed };

// Before a file that could not be read whole is replaced, the old one is kept under the damaged
// name: as a second name for the same file where the file system allows, so that the file stays in
// place should the replacement fail. No when that name is taken: an earlier copy is never
// overwritten.
KeptAside keepAside(const std::string& path, const std::string& damaged) {
    std::error_code ec;
    if (std::filesystem::symlink_status(damaged, ec).type() != std::filesystem::file_type::not_found) return KeptAside::No;
    if (::link(path.c_str(), damaged.c_str()) == 0) return KeptAside::Linked;
    return ::rename(path.c_str(), damaged.c_str()) == 0 ? KeptAside::Renamed : KeptAside::No;
}

// The season text of levels 1..count, each taken from `levelAt` and written in the current form.
template <typename LevelAt>
std::string seasonText(const tSeason& header, int count, LevelAt levelAt) {
    std::string text = LevelModel::getSeasonStartString(header);
    for (int i = 1; i <= count; ++i) text += levelAt(i);
    text += LevelModel::getSeasonEndString();
    return text;
}

std::string rewrittenOldLevel(OldSeason& old, int oldNumber, int newNumber) {
    LevelData level;
    // A level that fails to read is written as far as it was read, possibly empty; the old file
    // is kept aside then.
    if (!readLevelData(old.document.doc(), oldNumber, level, old.header.encription)) old.levelLost = true;
    return LevelModel::getLevelDataString(newNumber, level);
}

// Writes the rewritten season over `outPath`, keeping the old file aside first when it is the
// one replaced and it was not read whole.
bool replaceSeason(const std::string& inPath, const std::string& outPath, const OldSeason& old, const std::string& text) {
    if (!(old.damaged || old.levelLost) || inPath != outPath) return AtomicFile::replace(outPath, text);
    const std::string damaged = engine::ReplacementFiles::damagedPath(inPath);
    const KeptAside kept = keepAside(inPath, damaged);
    if (kept == KeptAside::No) return false;
    if (AtomicFile::replace(outPath, text)) return true;
    // The old file is still in place: the second name would only block the next save.
    if (kept == KeptAside::Linked) ::unlink(damaged.c_str());
    return false;
}

}  // namespace

tSeason readSeasonHeader(rapidxml::xml_document<>& doc) {
    tSeason header;
    rapidxml::xml_node<>* season = doc.first_node("season");
    if (season == nullptr) return header;
    for (rapidxml::xml_attribute<>* attribute = season->first_attribute(); attribute != nullptr;
         attribute = attribute->next_attribute()) {
        const std::string name(attribute->name(), attribute->name_size());
        std::string value = valueOf(attribute);
        if (name == "version") {
            header.version = atoiValue(value.c_str());
        } else if (name == "level_cnt") {
            header.level_cnt = atoiValue(value.c_str());
        } else if (name == "encription") {
            header.encription = Utils::trim(value) == "true";
        } else if (name == "name") {
            header.name = Utils::trim(value);
        } else if (name == "author") {
            header.author = Utils::trim(value);
        } else if (name == "comments") {
            header.comments = Utils::trim(value);
        }
    }
    return header;
}

int countSeasonLevels(rapidxml::xml_document<>& doc, const tSeason& header) {
    if (header.version < 2 || header.level_cnt <= 0) return 0;
    const int claimed = std::min(header.level_cnt, LevelModel::MAX_LEVEL_CNT);
    rapidxml::xml_node<>* season = doc.first_node("season");
    if (season == nullptr) return 0;
    // The highest "level-N" element (N written as the writer writes it: no sign, no leading zero)
    // within the claim.
    int highest = 0;
    constexpr size_t prefixLength = 6;  // "level-"
    for (rapidxml::xml_node<>* node = season->first_node(); node != nullptr; node = node->next_sibling()) {
        if (node->type() != rapidxml::node_element) continue;
        const size_t size = node->name_size();
        const char* name = node->name();
        if (size <= prefixLength || size > prefixLength + 3 || std::strncmp(name, "level-", prefixLength) != 0 ||
            name[prefixLength] == '0')
            continue;
        int number = 0;
        bool digits = true;
        for (size_t i = prefixLength; i < size && digits; ++i) {
            digits = name[i] >= '0' && name[i] <= '9';
            number = number * 10 + (name[i] - '0');
        }
        if (digits && number <= claimed) highest = std::max(highest, number);
    }
    return highest;
}

bool readLevelData(rapidxml::xml_document<>& doc, int level, LevelData& out, bool enciphered) {
    out.clearAll();
    rapidxml::xml_node<>* season = doc.first_node("season");
    if (season == nullptr) return false;
    rapidxml::xml_node<>* element = season->first_node(levelElementName(level).c_str());
    if (element == nullptr) return true;
    // The level takes the season's author (untrimmed); the level element's own is not read.
    if (const rapidxml::xml_attribute<>* author = season->first_attribute("author")) out.setAuthor(valueOf(author));

    if (!enciphered) return readLevelContent(element, out);

    const std::string packet = CryptoMan::getPlainString(valueOf(element));
    const std::string body = CompMan::uncompress(packet.data(), packet.size());
    if (body.empty()) return true;
    SeasonDocument bodyDocument;
    if (bodyDocument.parse(body) != SeasonDocument::State::Parsed) return false;
    return readLevelContent(&bodyDocument.doc(), out);
}

std::string LevelModel::getSeasonFileName(int season, bool custom) {
    if (custom) {
        // An absolute path, so that the file is opened directly and never looked up among the assets.
        std::error_code ec;
        std::string dir = engine::FileSystem::current().getWritablePath();
        const std::filesystem::path absolute = std::filesystem::absolute(dir, ec);
        if (!ec) dir = absolute.lexically_normal().string();
        while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
        return Utils::string_format("%s/cseason_%d.xml", dir.c_str(), season);
    }
    return Utils::string_format("[level]rseason_%d.xml", season);
}

void LevelModel::removeStaleTemporaryFiles() {
    engine::ReplacementFiles::removeStaleTemporariesIn(engine::FileSystem::current().getWritablePath());
}

int LevelModel::getLevelCnt(int season, bool custom) {
    const std::string name = getSeasonFileName(season, custom);
    return SeasonCountCache::count(name, [&name] { return getLevelCntOfFile(name); });
}

bool LevelModel::loadLevelData(int season, int level, bool custom, LevelData& out) {
    return loadLevelDataFromFile(getSeasonFileName(season, custom), level, out);
}

// Only custom seasons are written: a built-in season is an asset, and its relative name must not
// turn into a file in whatever directory the game runs in.
bool LevelModel::saveLevelData(int season, int level, bool custom, LevelData& data) {
    if (!custom) return false;
    const std::string path = getSeasonFileName(season, custom);
    return saveLevelDataToFile(path, path, level, data);
}

bool LevelModel::saveLevelDataAll(int season, bool custom) {
    LevelData empty;
    return saveLevelData(season, 0, custom, empty);
}

bool LevelModel::deleteLevelData(int season, int level, bool custom) {
    if (!custom) return false;
    return deleteLevelDataInFile(getSeasonFileName(season, custom), level);
}

int LevelModel::getLevelCntOfFile(const std::string& path) {
    SeasonDocument document;
    if (document.load(path) != SeasonDocument::State::Parsed) return 0;
    return countSeasonLevels(document.doc(), readSeasonHeader(document.doc()));
}

bool LevelModel::loadLevelDataFromFile(const std::string& path, int level, LevelData& out) {
    out.clearAll();
    SeasonDocument document;
    // A missing file holds no level either: its header defaults have no season element to read.
    if (document.load(path) != SeasonDocument::State::Parsed) return false;
    const tSeason header = readSeasonHeader(document.doc());
    if (header.version < 2 || countSeasonLevels(document.doc(), header) < level) return false;
    return readLevelData(document.doc(), level, out, header.encription);
}

bool LevelModel::saveLevelDataToFile(const std::string& inPath, const std::string& outPath, int level,
                                     LevelData& data) {
    if (outPath.empty()) return false;
    OldSeason old;
    loadOldSeason(inPath, old);
    // A damaged file is replaced by a new season holding only the saved level (the old file is
    // kept aside).
    if (old.damaged && level >= 1) level = 1;

    tSeason header = old.header;
    const int levelCnt = old.levelCnt;
    if (level >= 1 && (level > levelCnt + 1 || level > MAX_LEVEL_CNT)) return false;
    header.level_cnt = levelCnt < level ? levelCnt + 1 : levelCnt;
    header.encription = isEncipherOnSave();

    const std::string text = seasonText(header, header.level_cnt, [&](int i) -> std::string {
        if (i == level) return getLevelDataString(i, data);
        if (!old.read) return {};
        return rewrittenOldLevel(old, i, i);
    });
    SeasonCountCache::forget();
    return replaceSeason(inPath, outPath, old, text);
}

bool LevelModel::deleteLevelDataInFile(const std::string& path, int level) {
    const int count = getLevelCntOfFile(path);
    if (count == 0) return false;
    OldSeason old;
    loadOldSeason(path, old);
    if (!old.read) return false;
    const int oldCount = old.levelCnt;
    if (level < 1 || level > oldCount) return false;

    tSeason header = old.header;
    header.level_cnt = count - 1;
    header.encription = isEncipherOnSave();

    std::string text = getSeasonStartString(header);
    int newNumber = 0;
    for (int j = 1; j <= oldCount; ++j) {
        if (j == level) continue;
        text += rewrittenOldLevel(old, j, ++newNumber);
    }
    text += getSeasonEndString();
    SeasonCountCache::forget();
    return replaceSeason(path, path, old, text);
}

std::string LevelModel::getSeasonStartString(const tSeason& header) {
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
    text += Utils::string_format("<season version=\"%d\" level_cnt=\"%d\" encription=\"%s\"", header.version,
                                 header.level_cnt, header.encription ? "true" : "false");
    text += " name=\"" + escapeAttribute(header.name) + "\"";
    text += " author=\"" + escapeAttribute(header.author) + "\"";
    text += " comments=\"" + escapeAttribute(header.comments) + "\">\n\n";
    return text;
}

std::string LevelModel::getSeasonEndString() { return "\n</season>\n"; }

std::string LevelModel::getLevelDataString(int level, LevelData& data) {
    const std::string name = levelElementName(level);
    std::string start = "  <" + name;
    if (!data.getAuthor().empty()) start += " author=\"" + escapeAttribute(data.getAuthor()) + "\"";
    start += ">";

    if (!isEncipherOnSave()) return start + levelBodyText(data, true) + "</" + name + ">\n\n";

    const std::string body = levelBodyText(data, false);
    const std::string packet = CompMan::compress(body.data(), body.size());
    return start + CryptoMan::getCipherString(packet) + "</" + name + ">\n";
}

LevelData LevelModel::getAlignLevelData(LevelData& data) {
    LevelData aligned(data);
    auto remap = [&aligned](int from, int to) {
        for (tLineData* line : aligned.getLines()) {
            if (line->dot1 == from) line->dot1 = to;
            if (line->dot2 == from) line->dot2 = to;
        }
        for (int& entry : aligned.getSolution()) {
            if (entry == from) entry = to;
        }
    };
    // First pass: temporary indices above any real one, in cell order.
    int next = TEMP_IDX_BASE;
    for (auto& [pos, dot] : aligned.getDots()) {
        const int temporary = next++;
        if (dot->idx == temporary) continue;
        remap(dot->idx, temporary);
        dot->idx = temporary;
    }
    // Second pass: down to 0, 1, 2...
    for (auto& [pos, dot] : aligned.getDots()) {
        const int final = dot->idx - TEMP_IDX_BASE;
        remap(dot->idx, final);
        dot->idx = final;
    }
    return aligned;
}
