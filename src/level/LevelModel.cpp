#include "level/LevelModel.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <climits>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <unordered_set>

#include <unistd.h>
#include "engine/FileLock.h"
#include "engine/FileSystem.h"
#include "util/ReplacementFiles.h"
#include "level/CompMan.h"
#include "level/CryptoMan.h"
#include "level/LevelFigure.h"
#include "level/SeasonCache.h"
#include "level/SeasonDocument.h"
#include "util/AtomicFile.h"
#include "engine/Utils.h"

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

// One attribute of a dot or line element: its name and its value.
struct IntAttribute {
    const char* name;
    int value;
};

// `<group>`, then an empty element `<item .../>` for each record with the attributes `attributesOf`
// gives for it, then `</group>` and a blank line: each on a line of its own, indented, in the
// plain form; all run together for the body that is enciphered.
template <typename Records, typename AttributesOf>
void appendElementGroup(std::string& body, const char* group, const char* item, const Records& records,
                        bool plain, AttributesOf attributesOf) {
    const char* outer = plain ? "    " : "";
    const char* inner = plain ? "      " : "";
    const char* lineEnd = plain ? "\n" : "";
    body += outer;
    body += '<';
    body += group;
    body += '>';
    body += lineEnd;
    for (const auto& record : records) {
        body += inner;
        body += '<';
        body += item;
        for (const IntAttribute& attribute : attributesOf(record)) {
            appendIntAttribute(body, attribute.name, attribute.value);
        }
        body += "/>";
        body += lineEnd;
    }
    body += outer;
    body += "</";
    body += group;
    body += '>';
    body += lineEnd;
    body += lineEnd;
}

// The level's content, one element a line, indented, for the plain form; or the same elements
// without indentation or line breaks for the body that is enciphered. It starts with a line end
// (plain form only) and ends with the two spaces that begin the closing tag's line.
std::string levelBodyText(const LevelData& data, bool plain) {
    std::string body;
    body.reserve(64 + 48 * data.getDots().size() + 56 * data.getLines().size() + 4 * data.getSolution().size());
    if (plain) body += '\n';
    appendElementGroup(body, "dots", "dot", data.getDots(), plain, [](const auto& entry) {
        const tDotData& dot = *entry.second;
        return std::array<IntAttribute, 3>{{{"idx", dot.idx}, {"type", dot.type}, {"pos", dot.pos}}};
    });
    appendElementGroup(body, "lines", "line", data.getLines(), plain, [](const tLineData* line) {
        return std::array<IntAttribute, 4>{
            {{"type", line->type}, {"dot1", line->dot1}, {"dot2", line->dot2}, {"status", line->status}}};
    });
    if (plain) body += "    ";
    body += "<solution idxlist=\"";
    for (size_t i = 0; i < data.getSolution().size(); ++i) {
        if (i > 0) body += ',';
        appendInt(body, data.getSolution()[i]);
    }
    body += "\"/>";
    if (plain) body += '\n';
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

// The start tag of a level's text, with the author attribute when there is an author.
std::string levelStartTag(int level, const std::string& author) {
    std::string start = "  <" + levelElementName(level);
    if (!author.empty()) start += " author=\"" + escapeAttribute(author) + "\"";
    start += ">";
    return start;
}

std::string levelEndTag(int level, bool enciphered) {
    return "</" + levelElementName(level) + (enciphered ? ">\n" : ">\n\n");
}

// What stands between a level's tags: the indented plain body, or the enciphered packet of the
// compact body.
std::string levelBody(const LevelData& data, bool enciphered) {
    if (!enciphered) return levelBodyText(data, true);
    const std::string body = levelBodyText(data, false);
    const std::string packet = CompMan::compress(body.data(), body.size());
    return CryptoMan::getCipherString(packet);
}

const char* const NO_AUTHOR = "\x01";
constexpr int MAX_CACHED_LEVEL_NUMBER = 1 << 16;

// A dot index of -1 is given anew when read back, so such a level does not read back unchanged.
bool hasDotWithoutIndex(const LevelData& level) {
    for (const auto& [pos, dot] : level.getDots()) {
        if (dot->idx == -1) return true;
    }
    return false;
}

// The level of a snapshot as readLevelData reads it, decoded on first need.
CachedLevel& decodedLevel(SeasonSnapshot& season, int number) {
    CachedLevel& cached = season.level(number);
    if (cached.decoded) return cached;
    LevelData level;
    // A marker no attribute can hold tells whether the reader set the author.
    level.setAuthor(NO_AUTHOR);
    cached.readResult = readLevelData(season.parsedDocument().doc(), number, level, season.header->encription);
    cached.setsAuthor = level.getAuthor() != NO_AUTHOR;
    cached.author = cached.setsAuthor ? level.getAuthor() : std::string();
    cached.modified = level.getModified();
    cached.roundTrips = !hasDotWithoutIndex(level);
    cached.content = std::make_shared<const LevelData>(std::move(level));
    cached.decoded = true;
    return cached;
}

// Appends the text the writer writes for a decoded level under `number`: a level read into a
// fresh record carries the season's author, if any.
void appendWriterText(std::string& out, CachedLevel& cached, int number, bool enciphered) {
    std::shared_ptr<const std::string>& body = cached.body[enciphered ? 1 : 0];
    if (!body) body = std::make_shared<const std::string>(levelBody(*cached.content, enciphered));
    const std::string name = levelElementName(number);
    out += "  <";
    out += name;
    if (!cached.author.empty()) {
        out += " author=\"";
        out += escapeAttribute(cached.author);
        out += '"';
    }
    out += '>';
    out += *body;
    out += "</";
    out += name;
    out += enciphered ? ">\n" : ">\n\n";
}

// Fills `next`, a level of a season just written with `header`, from the level that was written
// there, so that the next load or save of that file need not decode it. A level read back from our
// own text yields the same content, except that a dot index of -1 is given anew: such a level is
// left to be decoded from the file's text.
void carryOver(CachedLevel& next, const CachedLevel& written, const tSeason& header, bool enciphered) {
    if (!written.roundTrips) return;
    next.decoded = true;
    next.readResult = true;
    next.content = written.content;
    // A read leaves the flag set exactly when it added a dot or a line, so the level read back
    // has the flag the written one has; taken from the record, the content is not touched.
    next.modified = written.modified;
    // Files we write always carry the season's author attribute.
    next.setsAuthor = true;
    next.author = header.author;
    next.roundTrips = true;
    next.body[enciphered ? 1 : 0] = written.body[enciphered ? 1 : 0];
}

// The level saved by the caller, as the reader will read it back from the text just written for
// it (parsing only that level's own text).
void readBackSaved(CachedLevel& next, int number, const LevelData& data, const tSeason& header, bool enciphered,
                   const std::string& body) {
    SeasonDocument document;
    LevelData level;
    bool result = false;
    if (enciphered) {
        if (document.parse(levelBodyText(data, false)) != SeasonDocument::State::Parsed) return;
        result = readLevelContent(&document.doc(), level);
    } else {
        const std::string name = levelElementName(number);
        if (document.parse("<" + name + ">" + body + "</" + name + ">") != SeasonDocument::State::Parsed) return;
        rapidxml::xml_node<>* element = document.doc().first_node(name.c_str());
        if (element == nullptr) return;
        result = readLevelContent(element, level);
    }
    next.decoded = true;
    next.readResult = result;
    next.modified = level.getModified();
    next.setsAuthor = true;
    next.author = header.author;
    // The body the writer would write for what is read back; the same as the one just written
    // when the content survived the round trip unchanged.
    if (levelBodyText(level, true) == levelBodyText(data, true)) {
        next.body[enciphered ? 1 : 0] = std::make_shared<const std::string>(body);
    }
    next.roundTrips = !hasDotWithoutIndex(level);
    next.content = std::make_shared<const LevelData>(std::move(level));
}

// The number of levels of a parsed season, counted once per snapshot.
int levelCntOf(SeasonSnapshot& season) {
    if (!season.levelCnt) season.levelCnt = countSeasonLevels(season.parsedDocument().doc(), *season.header);
    return *season.levelCnt;
}

// The number of levels a parsed season file holds, beyond MAX_LEVEL_CNT too, counted once per
// snapshot.
int storedLevelCntOf(SeasonSnapshot& season) {
    if (!season.storedLevelCnt) {
        season.storedLevelCnt = countStoredSeasonLevels(season.parsedDocument().doc(), *season.header);
    }
    return *season.storedLevelCnt;
}

// The level count of a season we write with `header`: every level from 1 to level_cnt is there,
// so within the bounds the count is level_cnt; beyond them it is counted from the text.
std::optional<int> countOfWrittenSeason(const tSeason& header) {
    if (header.version < 2 || header.level_cnt <= 0) return 0;
    if (header.level_cnt <= LevelModel::MAX_LEVEL_CNT) return header.level_cnt;
    return std::nullopt;
}

thread_local LevelModel::WriteError tLastWriteError = LevelModel::WriteError::None;
thread_local std::string tLastWriteErrorText;

bool refuse(LevelModel::WriteError error, const std::string& text) {
    tLastWriteError = error;
    tLastWriteErrorText = text;
    return false;
}

// The season file as it stands: parsed, or treated as absent when missing or malformed.
struct OldSeason {
    std::shared_ptr<SeasonSnapshot> snapshot;
    tSeason header;
    int levelCnt = 0;
    bool read = false;
    // The file is there but could not be read or parsed.
    bool damaged = false;
    // The file parsed, but a rewrite would not carry over all of it (seasonRewriteDamage).
    std::string mismatch;
    // The file holds a level numbered beyond MAX_LEVEL_CNT, which no rewrite may cut.
    bool overLimit = false;
    // A level of the parsed file did not read, so a rewrite would lose (part of) it.
    bool levelLost = false;

    bool keptAsideFirst() const { return damaged || levelLost || !mismatch.empty(); }
};

void loadOldSeason(const std::string& path, OldSeason& old) {
    old.snapshot = SeasonCache::read(path);
    const SeasonDocument::State state = old.snapshot->state;
    old.read = state == SeasonDocument::State::Parsed;
    old.damaged = state == SeasonDocument::State::Malformed || state == SeasonDocument::State::Unreadable;
    old.header = old.read ? *old.snapshot->header : tSeason();
    old.levelCnt = old.read ? levelCntOf(*old.snapshot) : 0;
    if (!old.read) return;
    SeasonSnapshot& season = *old.snapshot;
    if (!season.rewriteDamage) season.rewriteDamage = seasonRewriteDamage(season.text, season.parsedDocument().doc());
    old.mismatch = *season.rewriteDamage;
    old.overLimit = storedLevelCntOf(season) > LevelModel::MAX_LEVEL_CNT;
}

// Writes the rewritten season over `outPath`, keeping the old file aside first when it is the
// one replaced and it was not read whole.
bool replaceSeason(const std::string& inPath, const std::string& outPath, const OldSeason& old, const std::string& text) {
    std::string error;
    if (!old.keptAsideFirst() || inPath != outPath) {
        if (AtomicFile::replace(outPath, text, &error)) return true;
        return refuse(LevelModel::WriteError::WriteFailed, error);
    }
    const engine::ReplacementFiles::KeptCopy kept = engine::ReplacementFiles::keepDamagedCopy(inPath);
    if (kept.how == engine::ReplacementFiles::Kept::No) {
        return refuse(LevelModel::WriteError::NoDamagedCopy,
                      inPath + " is damaged and no copy of it could be kept aside; it is left as it is");
    }
    if (AtomicFile::replace(outPath, text, &error)) return true;
    // The old file is still in place: the second name would only crowd the copies.
    if (kept.how == engine::ReplacementFiles::Kept::Linked) ::unlink(kept.path.c_str());
    return refuse(LevelModel::WriteError::WriteFailed, error);
}

// The level's text was written with `tagAuthor` on its start tag and with the body `next` keeps:
// it is the writer's text for `next` when the writer would put the same author there.
void markWritersText(CachedLevel& next, const std::string& tagAuthor, bool enciphered) {
    next.textIsWriters = next.decoded && next.body[enciphered ? 1 : 0] != nullptr && tagAuthor == next.author;
}

// The save of level `level` over a season file this process wrote, when the rewrite would change
// nothing but that level's text: the header stays as it is and every other level's text is the
// writer's. The level's text is then replaced within the text kept for the file, which is written
// as it stands, and the kept record of the season is updated in place instead of being rebuilt
// level by level. Nothing when the save does not qualify (the caller rewrites the season).
std::optional<bool> saveLevelInPlace(const std::string& path, OldSeason& old, const tSeason& header, int level,
                                     const LevelData& data) {
    if (!old.read || old.keptAsideFirst() || level < 1 || level > old.levelCnt) return std::nullopt;
    SeasonSnapshot& season = *old.snapshot;
    const std::vector<size_t>& starts = season.levelTextStarts;
    if (starts.size() != static_cast<size_t>(old.levelCnt) + 1 || season.levels.size() < starts.size() - 1) {
        return std::nullopt;
    }
    const std::string headerText = LevelModel::getSeasonStartString(header);
    if (starts[0] != headerText.size() || season.text.compare(0, starts[0], headerText) != 0) return std::nullopt;
    for (int i = 1; i <= old.levelCnt; ++i) {
        if (i != level && !season.levels[static_cast<size_t>(i - 1)].textIsWriters) return std::nullopt;
    }
    // Changed in place only while nothing else holds it; the cache keeps it again once written.
    if (!SeasonCache::release(path, old.snapshot)) return std::nullopt;

    const bool enciphered = header.encription;
    const std::string body = levelBody(data, enciphered);
    std::string levelText = levelStartTag(level, data.getAuthor());
    levelText += body;
    levelText += levelEndTag(level, enciphered);
    CachedLevel saved;
    readBackSaved(saved, level, data, header, enciphered, body);
    markWritersText(saved, data.getAuthor(), enciphered);

    const size_t start = starts[static_cast<size_t>(level - 1)];
    const size_t oldSize = starts[static_cast<size_t>(level)] - start;
    // The parse points into the text about to change; a season we wrote seldom has one.
    season.document.reset();
    season.text.replace(start, oldSize, levelText);
    // On failure the changed record is dropped with `old`; the file is as it was.
    if (!replaceSeason(path, path, old, season.text)) return false;
    for (size_t i = static_cast<size_t>(level); i < season.levelTextStarts.size(); ++i) {
        season.levelTextStarts[i] = season.levelTextStarts[i] - oldSize + levelText.size();
    }
    season.level(level) = std::move(saved);
    SeasonCache::wrote(path, old.snapshot);
    return true;
}

// Runs one read-modify-write of the season file `outPath` (read from `inPath`) under the lock of
// `outPath`: `rewrite` gets the file as it stands under the lock. A file beyond the level limit is
// refused before `rewrite` sees it.
template <typename Rewrite>
bool underLock(const std::string& inPath, const std::string& outPath, Rewrite rewrite) {
    tLastWriteError = LevelModel::WriteError::None;
    tLastWriteErrorText.clear();
    engine::FileLock lock(outPath);
    if (!lock.locked()) return refuse(LevelModel::WriteError::Busy, lock.error());
    OldSeason old;
    loadOldSeason(inPath, old);
    if (old.overLimit) {
        return refuse(LevelModel::WriteError::TooManyLevels,
                      inPath + " holds more than " + std::to_string(LevelModel::MAX_LEVEL_CNT) +
                          " levels; it is kept as it is");
    }
    return rewrite(old);
}

// A season about to be written: its text and what the cache will know of it. Levels are added in
// order, from 1 on. The text of an old level that the writer would write exactly as it stands in
// the file this process last wrote is copied from there, consecutive ones in one piece, instead of
// being put together again level by level.
struct NewSeason {
    std::shared_ptr<SeasonSnapshot> snapshot = std::make_shared<SeasonSnapshot>();
    std::string text;

    explicit NewSeason(const tSeason& header, size_t expectedSize) {
        snapshot->state = SeasonDocument::State::Parsed;
        snapshot->header = std::make_shared<tSeason>(header);
        snapshot->rewriteDamage = std::string();
        if (header.level_cnt > 0) {
            snapshot->levels.reserve(static_cast<size_t>(header.level_cnt));
            snapshot->levelTextStarts.reserve(static_cast<size_t>(header.level_cnt) + 1);
        }
        text = LevelModel::getSeasonStartString(header);
        text.reserve(expectedSize + text.size());
    }

    // Old level `oldNumber` rewritten as level `number` in the current form. A level that fails
    // to read is written as far as it was read, possibly empty; the old file is kept aside then.
    void addOldLevel(OldSeason& old, int oldNumber, int number) {
        const bool enciphered = snapshot->header->encription;
        CachedLevel& written = decodedLevel(*old.snapshot, oldNumber);
        if (!written.readResult) old.levelLost = true;
        startLevel(number);
        const SeasonSnapshot& from = *old.snapshot;
        const size_t index = static_cast<size_t>(oldNumber);
        if (oldNumber == number && written.textIsWriters && from.header->encription == enciphered &&
            index < from.levelTextStarts.size()) {
            const size_t start = from.levelTextStarts[index - 1];
            if (copySource != &from.text || copyEnd != start) {
                flushCopy();
                copySource = &from.text;
                copyStart = start;
            }
            copyEnd = from.levelTextStarts[index];
        } else {
            flushCopy();
            appendWriterText(text, written, number, enciphered);
        }
        CachedLevel& next = snapshot->level(number);
        carryOver(next, written, *snapshot->header, enciphered);
        markWritersText(next, written.author, enciphered);
    }

    void addSavedLevel(int number, LevelData& data) {
        const bool enciphered = snapshot->header->encription;
        flushCopy();
        startLevel(number);
        const std::string body = levelBody(data, enciphered);
        text += levelStartTag(number, data.getAuthor());
        text += body;
        text += levelEndTag(number, enciphered);
        CachedLevel& next = snapshot->level(number);
        readBackSaved(next, number, data, *snapshot->header, enciphered, body);
        markWritersText(next, data.getAuthor(), enciphered);
    }

    bool write(const std::string& inPath, const std::string& outPath, const OldSeason& old) {
        flushCopy();
        snapshot->levelTextStarts.push_back(text.size());
        // Only a season of every level from 1 to level_cnt, in order, can have its texts copied.
        const size_t levelCnt = static_cast<size_t>(std::max(snapshot->header->level_cnt, 0));
        if (!inOrder || snapshot->levelTextStarts.size() != levelCnt + 1) snapshot->levelTextStarts.clear();
        text += LevelModel::getSeasonEndString();
        if (!replaceSeason(inPath, outPath, old, text)) return false;
        snapshot->text = std::move(text);
        snapshot->levelCnt = countOfWrittenSeason(*snapshot->header);
        // Every level from 1 to level_cnt is there, so the file holds as many as the season has.
        snapshot->storedLevelCnt = snapshot->levelCnt;
        SeasonCache::wrote(outPath, snapshot);
        return true;
    }

private:
    // The run of old level texts still to be copied: [copyStart, copyEnd) of *copySource.
    const std::string* copySource = nullptr;
    size_t copyStart = 0;
    size_t copyEnd = 0;
    bool inOrder = true;

    void flushCopy() {
        if (copySource != nullptr) text.append(*copySource, copyStart, copyEnd - copyStart);
        copySource = nullptr;
        copyStart = copyEnd = 0;
    }

    // Records where level `number`'s text starts (after the pending copy).
    void startLevel(int number) {
        if (static_cast<size_t>(number) != snapshot->levelTextStarts.size() + 1) inOrder = false;
        snapshot->levelTextStarts.push_back(text.size() + (copyEnd - copyStart));
    }
};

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

namespace {

// The number N of an element named "level-N" as the writer writes it (no sign, no leading zero,
// at most nine digits), or 0.
int levelNumberOf(const rapidxml::xml_node<>* node) {
    constexpr size_t prefixLength = 6;  // "level-"
    const size_t size = node->name_size();
    const char* name = node->name();
    if (size <= prefixLength || size > prefixLength + 9 || std::strncmp(name, "level-", prefixLength) != 0 ||
        name[prefixLength] == '0')
        return 0;
    int number = 0;
    for (size_t i = prefixLength; i < size; ++i) {
        if (name[i] < '0' || name[i] > '9') return 0;
        number = number * 10 + (name[i] - '0');
    }
    return number;
}

// The highest level element within min(level_cnt, bound).
int countLevelsWithin(rapidxml::xml_document<>& doc, const tSeason& header, int bound) {
    if (header.version < 2 || header.level_cnt <= 0) return 0;
    const int claimed = std::min(header.level_cnt, bound);
    rapidxml::xml_node<>* season = doc.first_node("season");
    if (season == nullptr) return 0;
    int highest = 0;
    for (rapidxml::xml_node<>* node = season->first_node(); node != nullptr; node = node->next_sibling()) {
        if (node->type() != rapidxml::node_element) continue;
        const int number = levelNumberOf(node);
        if (number <= claimed) highest = std::max(highest, number);
    }
    return highest;
}

bool isPlainDecimal(const rapidxml::xml_attribute<>* attribute) {
    if (attribute == nullptr || attribute->value_size() == 0 || attribute->value_size() > 9) return false;
    for (size_t i = 0; i < attribute->value_size(); ++i) {
        if (attribute->value()[i] < '0' || attribute->value()[i] > '9') return false;
    }
    return true;
}

bool isBlank(const char* text, size_t size) {
    for (size_t i = 0; i < size; ++i) {
        if (!std::isspace(static_cast<unsigned char>(text[i]))) return false;
    }
    return true;
}

}  // namespace

int countSeasonLevels(rapidxml::xml_document<>& doc, const tSeason& header) {
    return countLevelsWithin(doc, header, LevelModel::MAX_LEVEL_CNT);
}

int countStoredSeasonLevels(rapidxml::xml_document<>& doc, const tSeason& header) {
    return countLevelsWithin(doc, header, INT_MAX);
}

std::string seasonRewriteDamage(const std::string& text, rapidxml::xml_document<>& doc) {
    rapidxml::xml_node<>* season = doc.first_node();
    if (season == nullptr || season->type() != rapidxml::node_element ||
        std::string(season->name(), season->name_size()) != "season")
        return "no season element";
    if (season->next_sibling() != nullptr) return "more than the season element";
    // Versions from 2 on read alike; below, the reader sees no level.
    const rapidxml::xml_attribute<>* version = season->first_attribute("version");
    if (!isPlainDecimal(version) || atoiValue(version->value()) < 2) return "unknown version";
    const rapidxml::xml_attribute<>* count = season->first_attribute("level_cnt");
    if (!isPlainDecimal(count)) return "level_cnt is missing or not a plain number";
    const int claimed = atoiValue(count->value());
    std::unordered_set<int> seen;
    for (rapidxml::xml_node<>* node = season->first_node(); node != nullptr; node = node->next_sibling()) {
        if (node->type() == rapidxml::node_data || node->type() == rapidxml::node_cdata) {
            if (!isBlank(node->value(), node->value_size())) return "text in the season outside the levels";
            continue;
        }
        if (node->type() != rapidxml::node_element) continue;
        const int number = levelNumberOf(node);
        if (number == 0) return "an element that is no level: " + std::string(node->name(), node->name_size());
        if (number > claimed) return "level " + std::to_string(number) + " beyond level_cnt";
        if (!seen.insert(number).second) return "level " + std::to_string(number) + " twice";
    }
    // The reader does not compare closing tags with opening ones; a rewrite must not trust a file
    // whose tags disagree (a flipped bit turns <level-3> into <lemel-3> and drops the level).
    std::string copy = text;
    rapidxml::xml_document<> strict;
    try {
        strict.parse<rapidxml::parse_validate_closing_tags | rapidxml::parse_non_destructive | rapidxml::parse_no_data_nodes>(copy.data());
    } catch (const rapidxml::parse_error& e) {
        return std::string("a closing tag does not match: ") + e.what();
    }
    return {};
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
        std::string dir = engine::FileSystem::current().getWritablePath();
        // Normalising an absolute directory depends on nothing else, so the last one is kept: a
        // level load runs this each time.
        thread_local std::string lastAbsoluteDir, lastNormalDir;
        if (dir.empty() || dir.front() != '/' || dir != lastAbsoluteDir) {
            const std::string given = dir;
            std::error_code ec;
            const std::filesystem::path absolute = std::filesystem::absolute(dir, ec);
            if (!ec) dir = absolute.lexically_normal().string();
            while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
            if (!given.empty() && given.front() == '/') {
                lastAbsoluteDir = given;
                lastNormalDir = dir;
            }
        } else {
            dir = lastNormalDir;
        }
        return Utils::string_format("%s/cseason_%d.xml", dir.c_str(), season);
    }
    return Utils::string_format("[level]rseason_%d.xml", season);
}

void LevelModel::removeStaleTemporaryFiles() {
    engine::ReplacementFiles::removeStaleTemporariesIn(engine::FileSystem::current().getWritablePath());
}

int LevelModel::getLevelCnt(int season, bool custom) {
    return getLevelCntOfFile(getSeasonFileName(season, custom));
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
    const std::shared_ptr<SeasonSnapshot> season = SeasonCache::read(path);
    if (season->state != SeasonDocument::State::Parsed) return 0;
    return levelCntOf(*season);
}

bool LevelModel::loadLevelDataFromFile(const std::string& path, int level, LevelData& out) {
    out.clearAll();
    const std::shared_ptr<SeasonSnapshot> season = SeasonCache::read(path);
    // A missing file holds no level either: its header defaults have no season element to read.
    if (season->state != SeasonDocument::State::Parsed) return false;
    const tSeason& header = *season->header;
    if (header.version < 2 || levelCntOf(*season) < level) return false;
    // Level numbers far beyond any real season are looked up without growing the cache to them.
    if (level < 1 || level > MAX_CACHED_LEVEL_NUMBER) {
        return readLevelData(season->parsedDocument().doc(), level, out, header.encription);
    }
    const CachedLevel& cached = decodedLevel(*season, level);
    out = *cached.content;
    out.setModified(cached.modified);
    if (cached.setsAuthor) out.setAuthor(cached.author);
    return cached.readResult;
}

bool LevelModel::saveLevelDataToFile(const std::string& inPath, const std::string& outPath, int level,
                                     LevelData& data) {
    if (outPath.empty()) return refuse(WriteError::WriteFailed, "no file to write");
    return underLock(inPath, outPath, [&](OldSeason& old) {
        // A file that does not parse is replaced by a new season holding only the saved level (the
        // old file is kept aside).
        if (old.damaged && level >= 1) level = 1;

        tSeason header = old.header;
        const int levelCnt = old.levelCnt;
        if (level >= 1 && level > levelCnt + 1) {
            return refuse(WriteError::NoSuchLevel, "level " + std::to_string(level) + " is not in the season");
        }
        if (level > MAX_LEVEL_CNT) {
            return refuse(WriteError::SeasonFull,
                          "the season holds " + std::to_string(MAX_LEVEL_CNT) + " levels, the most it can");
        }
        // Levels below version 2 do not read; the old file was kept aside.
        header.version = std::max(header.version, 2);
        header.level_cnt = levelCnt < level ? levelCnt + 1 : levelCnt;
        header.encription = isEncipherOnSave();

        if (inPath == outPath) {
            const std::optional<bool> written = saveLevelInPlace(outPath, old, header, level, data);
            if (written) return *written;
        }
        NewSeason season(header, old.snapshot->text.size() + 4096);
        for (int i = 1; i <= header.level_cnt; ++i) {
            if (i == level) {
                season.addSavedLevel(i, data);
            } else if (old.read) {
                season.addOldLevel(old, i, i);
            }
        }
        return season.write(inPath, outPath, old);
    });
}

bool LevelModel::appendLevelsToFile(const std::string& path, const std::vector<LevelData>& offered, int& firstNumber,
                                    int& taken, bool refuseDamaged, int* alreadyThere) {
    firstNumber = 0;
    taken = 0;
    if (alreadyThere != nullptr) *alreadyThere = 0;
    if (path.empty()) return refuse(WriteError::WriteFailed, "no file to write");
    return underLock(path, path, [&](OldSeason& old) {
        const int levelCnt = old.levelCnt;
        if (refuseDamaged) {
            bool whole = !old.keptAsideFirst();
            for (int i = 1; i <= levelCnt && whole; ++i) whole = decodedLevel(*old.snapshot, i).readResult;
            if (!whole) return refuse(WriteError::Damaged, path + " cannot be read whole; it is left as it is");
        }
        // The same figure twice would be the same level twice: the copy is left out. The levels
        // already stored are read under the lock, so a level another writer just added counts.
        std::vector<LevelData> fresh;
        const std::vector<LevelData>* adding = &offered;
        if (alreadyThere != nullptr) {
            std::set<std::string> figures;
            for (int i = 1; i <= levelCnt; ++i) {
                const CachedLevel& stored = decodedLevel(*old.snapshot, i);
                if (stored.readResult) figures.insert(LevelFigure::key(*stored.content));
            }
            for (const LevelData& level : offered) {
                if (figures.insert(LevelFigure::key(level)).second) {
                    fresh.push_back(level);
                } else {
                    ++*alreadyThere;
                }
            }
            adding = &fresh;
            if (fresh.empty()) {
                firstNumber = levelCnt + 1;
                return true;
            }
        }
        const std::vector<LevelData>& levels = *adding;
        const int room = MAX_LEVEL_CNT - levelCnt;
        if (room <= 0 && !levels.empty()) {
            return refuse(WriteError::SeasonFull,
                          "the season holds " + std::to_string(MAX_LEVEL_CNT) + " levels, the most it can");
        }
        const int count = std::min(room, static_cast<int>(levels.size()));
        tSeason header = old.header;
        header.version = std::max(header.version, 2);
        header.level_cnt = levelCnt + count;
        header.encription = isEncipherOnSave();

        NewSeason season(header, old.snapshot->text.size() + 4096 * static_cast<size_t>(count));
        for (int i = 1; i <= levelCnt; ++i) season.addOldLevel(old, i, i);
        for (int i = 0; i < count; ++i) {
            LevelData level = levels[static_cast<size_t>(i)];
            season.addSavedLevel(levelCnt + 1 + i, level);
        }
        if (!season.write(path, path, old)) return false;
        firstNumber = levelCnt + 1;
        taken = count;
        return true;
    });
}

int LevelModel::appendLevelDataToFile(const std::string& path, LevelData& data) {
    int first = 0;
    int taken = 0;
    if (!appendLevelsToFile(path, {data}, first, taken) || taken != 1) return 0;
    return first;
}

int LevelModel::appendLevelData(int season, bool custom, LevelData& data) {
    if (!custom) return 0;
    return appendLevelDataToFile(getSeasonFileName(season, custom), data);
}

bool LevelModel::deleteLevelDataInFile(const std::string& path, int level) {
    return underLock(path, path, [&](OldSeason& old) {
        if (!old.read || old.levelCnt == 0) return refuse(WriteError::NoSuchLevel, "the season holds no level");
        const int oldCount = old.levelCnt;
        if (level < 1 || level > oldCount) {
            return refuse(WriteError::NoSuchLevel, "level " + std::to_string(level) + " is not in the season");
        }

        tSeason header = old.header;
        header.level_cnt = oldCount - 1;
        header.encription = isEncipherOnSave();

        NewSeason season(header, old.snapshot->text.size());
        int newNumber = 0;
        for (int j = 1; j <= oldCount; ++j) {
            if (j == level) continue;
            season.addOldLevel(old, j, ++newNumber);
        }
        return season.write(path, path, old);
    });
}

int LevelModel::getStoredLevelCntOfFile(const std::string& path) {
    const std::shared_ptr<SeasonSnapshot> season = SeasonCache::read(path);
    if (season->state != SeasonDocument::State::Parsed) return 0;
    return storedLevelCntOf(*season);
}

LevelModel::WriteError LevelModel::lastWriteError() { return tLastWriteError; }

const std::string& LevelModel::lastWriteErrorText() { return tLastWriteErrorText; }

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
    return getLevelDataString(level, data, isEncipherOnSave());
}

std::string LevelModel::getLevelDataString(int level, LevelData& data, bool enciphered) {
    return levelStartTag(level, data.getAuthor()) + levelBody(data, enciphered) + levelEndTag(level, enciphered);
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
