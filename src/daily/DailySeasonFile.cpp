/*
 * Manages the season files that hold generated days: it builds their paths, decides whether an
 * existing one can be used, writes new ones and deletes old ones. isCached trusts no file by its
 * name but reads the levels and the header, while removeExpired goes by the name alone and opens
 * nothing. Both the playable window and the cleanup rest on isPlayable, so they agree on the
 * oldest day kept.
 */
#include "daily/DailySeasonFile.h"

#include <filesystem>

#include "daily/DailyGenerator.h"
#include "daily/DailyKinds.h"
#include "rules/LevelChecker.h"
#include "level/LevelModel.h"
#include "level/SeasonDocument.h"
#include "util/AtomicFile.h"

std::string DailySeasonFile::pathFor(const std::string& dir, const DailyDate& date, unsigned kinds) {
    return (std::filesystem::path(dir) / DailyGenerator::seasonFileName(date, kinds)).string();
}

bool DailySeasonFile::isCached(const std::string& path, const DailyDate& date, unsigned kinds) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    // The loop below reads levels 1 to 5 only, so a file with more than five has to be turned away
    // here.
    if (LevelModel::getLevelCntOfFile(path) != DailyGenerator::LEVEL_CNT) return false;
    for (int level = 1; level <= DailyGenerator::LEVEL_CNT; ++level) {
        LevelData data;
        if (!LevelModel::loadLevelDataFromFile(path, level, data)) return false;
        if (data.getDots().empty() || !LevelChecker::check(data).empty()) return false;
    }
    // The header says which day and kinds the levels are of.
    SeasonDocument document;
    if (document.load(path) != SeasonDocument::State::Parsed) return false;
    const tSeason header = readSeasonHeader(document.doc());
    // The kinds are completed before they are named: BACKWARD alone is compared as
    // "green,backward".
    return header.name == DailyGenerator::seasonName(date) &&
           header.comments == DailyKinds::names(DailyKinds::complete(kinds));
}

bool DailySeasonFile::store(const std::string& path, const DailyGenerator& generator, std::string* error) {
    if (!generator.isFinished()) {
        if (error != nullptr) *error = "the day's levels are not made yet";
        return false;
    }
    return AtomicFile::replace(path, generator.seasonText(), error);
}

bool DailySeasonFile::isPlayable(const DailyDate& date, const DailyDate& today) {
    const int64_t back = today.dayNumber() - date.dayNumber();
    // A future day gives a negative difference and is refused; 6 days back passes, 7 does not.
    return back >= 0 && back < PLAYABLE_DAYS;
}

int DailySeasonFile::removeExpired(const std::string& dir, const DailyDate& today) {
    int removed = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        // daily_YYYYMMDD_kXX.xml
        if (name.size() != 22 || name.compare(0, 6, "daily_") != 0 || name.compare(14, 2, "_k") != 0 ||
            name.compare(18, 4, ".xml") != 0) {
            continue;
        }
        // Characters 6 to 13 are the date. The two at 16 and 17 are not examined, so the files of
        // a day expire together whatever their kinds.
        const std::optional<DailyDate> date = DailyDate::parse(name.substr(6, 8));
        // isPlayable is false for future days as well, so the last comparison is what keeps their
        // files from being deleted.
        if (!date || isPlayable(*date, today) || date->dayNumber() > today.dayNumber()) continue;
        std::error_code removeError;
        if (std::filesystem::remove(entry.path(), removeError)) ++removed;
    }
    return removed;
}
