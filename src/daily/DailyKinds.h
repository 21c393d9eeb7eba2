#pragma once

#include <optional>
#include <string>

// The kinds of line and dot a day's levels may use besides plain lines and dots, as a set of bits.
// The built-in seasons bring them one after another; a player gets only those already met.
class DailyKinds {
public:
    DailyKinds() = delete;

    enum Kind : unsigned {
        DOUBLE = 1u << 0,        // double lines (season 1 level 41)
        ONE_SIDE = 1u << 1,      // one-way lines (season 1 level 61)
        WARP = 1u << 2,          // warp dots and lines (season 1 level 81)
        GREEN = 1u << 3,         // green dots and their direction lines (season 1 level 91)
        BACKWARD = 1u << 4,      // direction lines that start backward (season 1 level 103)
        RED = 1u << 5,           // red dots and their O/X lines (season 2 level 1)
        ONE_WAY_WARP = 1u << 6,  // warps that go one way only (season 3)
    };
    static constexpr unsigned ALL = (1u << 7) - 1;

    // The kinds met by a player who has cleared this many levels of the built-in seasons in their
    // order of play (150 a season): a kind counts once the level that brings it is cleared.
    static unsigned forClearedLevels(int clearedLevels);

    // "double,oneside,warp,..." in the order above; "plain" for none.
    static std::string names(unsigned kinds);
    // The set from such a list (comma-separated, any order), or "all" or "plain"; nothing for an
    // unknown name. A kind that needs another (backward needs green, one-way warps need warps)
    // brings it along.
    static std::optional<unsigned> parse(const std::string& list);
    // The same completion for a set given as bits.
    static unsigned complete(unsigned kinds);
};
