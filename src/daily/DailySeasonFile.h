#pragma once

#include <string>

#include "daily/DailyDate.h"

class DailyGenerator;

// The cache of a day's levels in the data directory: a season file per day and kinds
// (DailyGenerator::seasonFileName), written atomically, so that a day is generated once and an
// interrupted write leaves no half file. A file that does not hold the day's five levels as the
// generator makes them (damaged, cut short, of another day) counts as absent and is made again.
class DailySeasonFile {
public:
    DailySeasonFile() = delete;

    // Days back from today whose levels stay playable: today and the six days before.
    static constexpr int PLAYABLE_DAYS = 7;

    static std::string pathFor(const std::string& dir, const DailyDate& date, unsigned kinds);
    // Whether the file holds the day's season: its header names the day and the kinds, and all five
    // levels read and pass the level checker.
    static bool isCached(const std::string& path, const DailyDate& date, unsigned kinds);
    // Writes a finished generator's season to the path; false with the reason otherwise, and a file
    // already there is left as it was.
    static bool store(const std::string& path, const DailyGenerator& generator, std::string* error);
    // Whether a day's levels can be played on `today`: the day itself or up to six days before.
    static bool isPlayable(const DailyDate& date, const DailyDate& today);
    // Removes the day files of the directory whose day can no longer be played; other files stay.
    // The count of files removed.
    static int removeExpired(const std::string& dir, const DailyDate& today);
};
