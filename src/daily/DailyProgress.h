#pragma once

#include <string>

#include "engine/KeyValueStore.h"
#include "daily/DailyDate.h"

// What a player has done with the levels of each day: the stars (1 to 3) of every cleared level,
// one settings key a level ("daily.YYYYMMDD.L"), so that the store's own locked, atomic writes keep
// it, and two windows of the game that clear different levels of a day at once keep both clears
// (the store merges by key). Better results replace worse ones, never the other way round.
class DailyProgress {
public:
    static constexpr int MAX_STARS = 3;
    // Days a streak is counted back at most (so a damaged store cannot make the count run long).
    static constexpr int MAX_STREAK_DAYS = 3660;

    explicit DailyProgress(engine::KeyValueStore& store) : mStore(store) {}

    static std::string keyFor(const DailyDate& date, int level);

    // Stars of level 1 to 5 of the day; 0 while it is not cleared.
    int stars(const DailyDate& date, int level) const;
    // Records a clear with 1 to 3 stars; a level already cleared keeps its better result. False
    // (and nothing is stored) for a level or a count of stars out of range.
    bool recordClear(const DailyDate& date, int level, int stars);
    int clearedCount(const DailyDate& date) const;
    int starCount(const DailyDate& date) const;

    // Consecutive days with at least one level cleared, ending today; a today not yet played
    // does not break a streak that reached yesterday.
    int streak(const DailyDate& today) const;

    // The result to share, one line: the date and the stars of each level, nothing of the levels
    // themselves. "vorda 2026-12-25: ★★★ ★★☆ ☆☆☆ ☆☆☆ ☆☆☆ (5/15)".
    std::string shareText(const DailyDate& date) const;

private:
    engine::KeyValueStore& mStore;
};
