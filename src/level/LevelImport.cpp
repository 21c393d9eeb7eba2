/*
 * Turns pasted or loaded text into level records and adds them to a season file. The parsing half
 * touches no file: the append half runs it first and passes the levels on to LevelModel only once
 * the whole text has been read, so one bad level stops the import before the season is opened.
 * Outcome, counts and level numbers travel in one tResult, which can then be put into words.
 */
#include "level/LevelImport.h"

#include <cctype>

#include "level/LevelModel.h"
#include "level/SeasonDocument.h"

namespace {

bool isLevelElementName(const char* name, size_t size) {
    static const std::string prefix = "level-";
    // A bare "level-" is refused too, and the size test comes first so that the prefix is never
    // copied out of a shorter name.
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
    // A run of level elements has no single root, so it is wrapped in a season element;
    // readLevelData looks for its levels under one.
    if (document.parse(wholeSeason ? text : "<season version=\"2\">" + text + "</season>") !=
        SeasonDocument::State::Parsed) {
        // After a failed parse, a level's opening tag anywhere in the text tells a damaged share
        // from text that never held levels.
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
    // The nodes keep pointers into these strings, so the vector must not reallocate: moving a
    // short string moves its characters as well.
    names.reserve(elements.size());
    for (size_t i = 0; i < elements.size(); ++i) {
        // readLevelData finds a level by name and takes the first match. With two shares that both
        // start at level-1, the second would otherwise never be reached.
        names.push_back("level-" + std::to_string(i + 1));
        elements[i]->name(names.back().data(), names.back().size());
    }

    std::vector<LevelData> levels(elements.size());
    for (size_t i = 0; i < elements.size(); ++i) {
        // A plain body holds its dots as elements; an enciphered one is text.
        const bool enciphered = elements[i]->first_node("dots") == nullptr;
        LevelData level;
        const bool read = readLevelData(document.doc(), static_cast<int>(i) + 1, level, enciphered);
        // readLevelData also returns true when an enciphered body uncompresses to nothing, so the
        // test for dots is what turns such a level away.
        if (!read || level.getDots().empty()) {
            if (badLevel != nullptr) *badLevel = static_cast<int>(i) + 1;
            return UNREADABLE_LEVEL;
        }
        // readLevelData sets only the season's author; a level's own author attribute takes
        // precedence over it here.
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
    result.offered = static_cast<int>(levels.size());

    // Under the season's lock: a file that is not read whole is refused rather than kept aside,
    // since nothing the player made is waiting to be stored.
    int first = 0;
    int taken = 0;
    // Passing alreadyThere is what switches on the comparison of figures. If every level is a
    // duplicate the call still succeeds with taken at 0, so the outcome stays IMPORTED with
    // nothing imported.
    if (!LevelModel::appendLevelsToFile(seasonPath, levels, first, taken, true, &result.alreadyThere)) {
        // The error is kept per thread and reset by the next write, so it is read straight after
        // the failed call. A busy lock ends up in the default case.
        switch (LevelModel::lastWriteError()) {
            case LevelModel::WriteError::SeasonFull: result.outcome = SEASON_FULL; break;
            case LevelModel::WriteError::TooManyLevels: result.outcome = SEASON_OVER_LIMIT; break;
            case LevelModel::WriteError::Damaged: result.outcome = SEASON_UNREADABLE; break;
            default: result.outcome = WRITE_FAILED; break;
        }
        return result;
    }
    result.imported = taken;
    result.firstNewLevel = first;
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
            std::string text = std::to_string(result.imported) + (result.imported == 1 ? " level" : " levels") +
                               " imported as level " + std::to_string(result.firstNewLevel) +
                               (result.imported == 1 ? "" : " onwards");
            if (there > 0) text += "; " + thereText + " and not added again";
            // With 10 offered, 2 already there and 5 imported, 3 are left over, reported as "3 of
            // the 8 new ones".
            const int left = result.offered - there - result.imported;
            if (left > 0) {
                text += "; the season is full at " + std::to_string(LevelModel::MAX_LEVEL_CNT) + " levels, so " +
                        std::to_string(left) + " of the " + std::to_string(result.offered - there) +
                        (there > 0 ? " new ones" : "") + " were not imported";
            }
            return text;
        }
        case NO_LEVEL: return "the text holds no level";
        case DAMAGED_TEXT: return "the text is damaged (not complete level elements); nothing imported";
        case UNREADABLE_LEVEL:
            return "level " + std::to_string(result.badLevel) + " of the text cannot be read; nothing imported";
        case TOO_LARGE: return "too many levels, or too long a text; nothing imported";
        case SEASON_UNREADABLE: return "the season file cannot be read; nothing imported";
        case WRITE_FAILED: return "the season file could not be written; nothing imported";
        case SEASON_FULL:
            return "the season already holds " + std::to_string(LevelModel::MAX_LEVEL_CNT) +
                   " levels, the most a season can; nothing imported";
        case SEASON_OVER_LIMIT:
            return "the season file holds more than " + std::to_string(LevelModel::MAX_LEVEL_CNT) +
                   " levels and is kept as it is; nothing imported";
    }
    // Reached only by a value outside the enumeration, since each enumerator returns above.
    return "unknown result";
}
