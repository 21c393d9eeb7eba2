#include "level/LevelImport.h"

#include <cctype>
#include <set>

#include "level/LevelFigure.h"
#include "level/LevelModel.h"
#include "level/SeasonDocument.h"
#include "util/AtomicFile.h"

namespace {

bool isLevelElementName(const char* name, size_t size) {
    static const std::string prefix = "level-";
    if (size <= prefix.size() || std::string(name, prefix.size()) != prefix) return false;
    for (size_t i = prefix.size(); i < size; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(name[i]))) return false;
    }
    return true;
}

}  // namespace

LevelImport::Outcome LevelImport::readLevels(const std::string& text, std::vector<LevelData>& out, int* badLevel) {
    out.clear();
    if (text.size() > MAX_TEXT_BYTES) return TOO_LARGE;
    // Shared text is a run of level elements; a whole season file brings its own season element.
    const bool wholeSeason = text.find("<season") != std::string::npos;
    SeasonDocument document;
    if (document.parse(wholeSeason ? text : "<season version=\"2\">" + text + "</season>") !=
        SeasonDocument::State::Parsed) {
        return text.find("<level-") == std::string::npos ? NO_LEVEL : DAMAGED_TEXT;
    }
    rapidxml::xml_node<>* season = document.doc().first_node("season");
    if (season == nullptr) return NO_LEVEL;

    // The elements are renamed level-1, level-2... in their order, so that texts of several
    // shares (each numbered from 1) read as one run; the names live as long as the document.
    std::vector<std::string> names;
    std::vector<rapidxml::xml_node<>*> elements;
    for (rapidxml::xml_node<>* node = season->first_node(); node != nullptr; node = node->next_sibling()) {
        if (node->type() != rapidxml::node_element || !isLevelElementName(node->name(), node->name_size())) continue;
        elements.push_back(node);
    }
    if (elements.empty()) return NO_LEVEL;
    if (elements.size() > static_cast<size_t>(MAX_SEASON_LEVELS)) return TOO_LARGE;
    names.reserve(elements.size());
    for (size_t i = 0; i < elements.size(); ++i) {
        names.push_back("level-" + std::to_string(i + 1));
        elements[i]->name(names.back().data(), names.back().size());
    }

    std::vector<LevelData> levels(elements.size());
    for (size_t i = 0; i < elements.size(); ++i) {
        // A plain body holds its dots as elements; an enciphered one is text.
        const bool enciphered = elements[i]->first_node("dots") == nullptr;
        LevelData level;
        const bool read = readLevelData(document.doc(), static_cast<int>(i) + 1, level, enciphered);
        if (!read || level.getDots().empty()) {
            if (badLevel != nullptr) *badLevel = static_cast<int>(i) + 1;
            return UNREADABLE_LEVEL;
        }
        if (const rapidxml::xml_attribute<>* author = elements[i]->first_attribute("author")) {
            level.setAuthor(std::string(author->value(), author->value_size()));
        }
        levels[i] = LevelModel::getAlignLevelData(level);
        levels[i].setAuthor(level.getAuthor());
    }
    out = std::move(levels);
    return IMPORTED;
}

LevelImport::tResult LevelImport::appendToFile(const std::string& text, const std::string& seasonPath) {
    tResult result;
    std::vector<LevelData> levels;
    result.outcome = readLevels(text, levels, &result.badLevel);
    if (!result.ok()) return result;

    SeasonDocument old;
    const SeasonDocument::State state = old.load(seasonPath);
    if (state == SeasonDocument::State::Malformed) {
        result.outcome = SEASON_UNREADABLE;
        return result;
    }
    tSeason header;
    int oldCount = 0;
    std::vector<LevelData> kept;
    if (state == SeasonDocument::State::Parsed) {
        header = readSeasonHeader(old.doc());
        oldCount = LevelModel::getLevelCntOfFile(seasonPath);
        if (header.version < 2 || oldCount < 0) {
            result.outcome = SEASON_UNREADABLE;
            return result;
        }
        kept.resize(static_cast<size_t>(oldCount));
        for (int i = 1; i <= oldCount; ++i) {
            // A stored level that does not read would be lost by the rewrite: import nothing.
            if (!readLevelData(old.doc(), i, kept[static_cast<size_t>(i - 1)], header.encription)) {
                result.outcome = SEASON_UNREADABLE;
                return result;
            }
        }
    }
    // The same figure twice would be the same level twice: the copy is left out.
    std::set<std::string> figures;
    for (const LevelData& level : kept) figures.insert(LevelFigure::key(level));
    std::vector<LevelData> added;
    for (LevelData& level : levels) {
        if (figures.insert(LevelFigure::key(level)).second) {
            added.push_back(std::move(level));
        } else {
            ++result.alreadyThere;
        }
    }
    levels = std::move(added);
    if (levels.empty()) {
        result.firstNewLevel = oldCount + 1;
        return result;
    }
    if (oldCount + static_cast<long long>(levels.size()) > MAX_SEASON_LEVELS) {
        result.outcome = TOO_LARGE;
        return result;
    }

    header.version = 2;
    header.level_cnt = oldCount + static_cast<int>(levels.size());
    header.encription = LevelModel::isEncipherOnSave();
    std::string out = LevelModel::getSeasonStartString(header);
    int number = 0;
    for (LevelData& level : kept) out += LevelModel::getLevelDataString(++number, level);
    for (LevelData& level : levels) out += LevelModel::getLevelDataString(++number, level);
    out += LevelModel::getSeasonEndString();
    if (!AtomicFile::replace(seasonPath, out)) {
        result.outcome = WRITE_FAILED;
        return result;
    }
    result.imported = static_cast<int>(levels.size());
    result.firstNewLevel = oldCount + 1;
    return result;
}

LevelImport::tResult LevelImport::appendToCustomSeason(const std::string& text, int season) {
    return appendToFile(text, LevelModel::getSeasonFileName(season, true));
}

std::string LevelImport::describe(const tResult& result) {
    switch (result.outcome) {
        case IMPORTED: {
            const int there = result.alreadyThere;
            const std::string thereText = std::to_string(there) + (there == 1 ? " level was" : " levels were") +
                                          " already there";
            if (result.imported == 0) return thereText + "; nothing imported";
            return std::to_string(result.imported) + (result.imported == 1 ? " level" : " levels") +
                   " imported as level " + std::to_string(result.firstNewLevel) +
                   (result.imported == 1 ? "" : " onwards") + (there > 0 ? "; " + thereText + " and not added again" : "");
        }
        case NO_LEVEL: return "the text holds no level";
        case DAMAGED_TEXT: return "the text is damaged (not complete level elements); nothing imported";
        case UNREADABLE_LEVEL:
            return "level " + std::to_string(result.badLevel) + " of the text cannot be read; nothing imported";
        case TOO_LARGE: return "too many levels, or too long a text; nothing imported";
        case SEASON_UNREADABLE: return "the season file cannot be read; nothing imported";
        case WRITE_FAILED: return "the season file could not be written; nothing imported";
    }
    return "unknown result";
}
