/*
 * Converts between a set of kind bits, the number of levels a player has cleared and a
 * comma-separated list of names. A single table supplies bits, names and thresholds, so text
 * written by names can be read back by parse. Sets built from a count or a list pass through
 * complete, which adds the kinds that others depend on.
 */
#include "daily/DailyKinds.h"

#include <sstream>

namespace {

struct KindInfo {
    unsigned bit;
    const char* name;
    int firstLevel;  // the level that brings it, counted across the built-in seasons from 1
};

constexpr KindInfo KINDS[] = {
    {DailyKinds::DOUBLE, "double", 41},      {DailyKinds::ONE_SIDE, "oneside", 61},
    {DailyKinds::WARP, "warp", 81},          {DailyKinds::GREEN, "green", 91},
    {DailyKinds::BACKWARD, "backward", 103}, {DailyKinds::RED, "red", 151},
    {DailyKinds::ONE_WAY_WARP, "onewaywarp", 301},
};

}  // namespace

unsigned DailyKinds::forClearedLevels(int clearedLevels) {
    unsigned kinds = 0;
    for (const KindInfo& kind : KINDS) {
        // The threshold level itself counts: 90 cleared levels give double, oneside and warp, and
        // the 91st adds green.
        if (clearedLevels >= kind.firstLevel) kinds |= kind.bit;
    }
    return complete(kinds);
}

unsigned DailyKinds::complete(unsigned kinds) {
    kinds &= ALL;
    if ((kinds & BACKWARD) != 0) kinds |= GREEN;
    if ((kinds & ONE_WAY_WARP) != 0) kinds |= WARP;
    return kinds;
}

std::string DailyKinds::names(unsigned kinds) {
    std::string text;
    for (const KindInfo& kind : KINDS) {
        if ((kinds & kind.bit) == 0) continue;
        if (!text.empty()) text += ",";
        text += kind.name;
    }
    return text.empty() ? "plain" : text;
}

std::optional<unsigned> DailyKinds::parse(const std::string& list) {
    if (list == "all") return ALL;
    if (list == "plain") return 0u;
    unsigned kinds = 0;
    std::istringstream in(list);
    for (std::string name; std::getline(in, name, ',');) {
        bool known = false;
        for (const KindInfo& kind : KINDS) {
            if (name == kind.name) {
                kinds |= kind.bit;
                known = true;
            }
        }
        if (!known) return std::nullopt;
    }
    // getline yields no field for an empty list or after a final comma, so both are refused here;
    // "double,,warp" already failed in the loop on its empty name.
    if (list.empty() || list.back() == ',') return std::nullopt;
    return complete(kinds);
}
