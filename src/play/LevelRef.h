#pragma once

#include "daily/DailyDate.h"

// Which level the play scene plays: a level of a built-in season, of one of the player's own
// seasons, or of a day's generated set (the day and the kinds of line and dot it was made with,
// which together name its file in the data dir). The scene asks it where the level lives, what it
// is called and which of the mode's rules apply, instead of passing a season, a level and flags.
struct LevelRef {
    enum class Source { BUILT_IN, CUSTOM, DAILY };

    Source source = Source::BUILT_IN;
    int season = 1;  // the built-in or custom season; 0 for a day's level
    int level = 1;
    DailyDate date{};  // the day of a day's level
    unsigned kinds = 0;  // the kinds a day's level was made with (DailyKinds bits)

    static LevelRef builtIn(int season, int level) { return {Source::BUILT_IN, season, level, {}, 0}; }
    static LevelRef custom(int season, int level) { return {Source::CUSTOM, season, level, {}, 0}; }
    static LevelRef daily(const DailyDate& date, unsigned kinds, int level) {
        return {Source::DAILY, 0, level, date, kinds};
    }

    bool isCustom() const { return source == Source::CUSTOM; }
    bool isDaily() const { return source == Source::DAILY; }

    // The same set's level `other`.
    LevelRef withLevel(int other) const {
        LevelRef next = *this;
        next.level = other;
        return next;
    }

    bool operator==(const LevelRef&) const = default;
};
