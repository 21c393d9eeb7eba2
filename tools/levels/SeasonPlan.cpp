#include "SeasonPlan.h"

#include <algorithm>
#include <cmath>

#include "util/PortableMath.h"

namespace {

// Linear blend from a to b as t runs from 0 to 1.
double blend(double a, double b, double t) { return a + (b - a) * t; }
int blendInt(int a, int b, double t) { return static_cast<int>(std::lround(blend(a, b, t))); }

// Where a level stands within its stretch, from 0 (first) to 1 (last).
double within(int level, int first, int last) {
    return last == first ? 0.0 : static_cast<double>(level - first) / (last - first);
}

// The tables that the level numbers 1 and 91 of season 1 and 31 of season 2 must hold.
LevelTable givenTable(int season, int level) {
    LevelTable t;
    if (season == 1 && level == 1) {
        t.positions = {17, 43, 47};
        t.connections = {0, 1, 1, 1, 0, 1, 1, 1, 0};
        t.solution = {0, 1, 2, 0};
    } else if (season == 1 && level == 91) {
        t.positions = {10, 22, 26, 38};
        t.connections = {0, 1, 1, 0, 1, 0, 0, 1, 1, 0, 0, 1, 7, 1, 1, 0};
        t.solution = {0, 1, 3, 2, 0, 3};
    } else if (season == 2 && level == 31) {
        t.positions = {10, 22, 26, 38, 52};
        t.connections = {0, 4, 3, 1, 0, 0, 0, 2, 1, 0, 1, 2, 0, 1, 0, 1, 7, 1, 0, 0, 0, 0, 0, 1, 0};
        t.solution = {4, 3, 0, 1, 3, 2, 1, 2};
    }
    return t;
}

PlannedLevel fixedLevel(int season, int level, int stretch, double target) {
    PlannedLevel p;
    p.fixed = true;
    p.table = givenTable(season, level);
    p.stretch = stretch;
    p.target = target;
    return p;
}

// The stretch of season 1's level 62, apart from every other.
constexpr int ONE_WAY_DOUBLE_STRETCH = 100;

// A first level of a kind: at most six dots, no crossings, and none of the earlier special kinds;
// the caller adds the one kind the level brings (its `need` flag is already set by the stretch).
void introduceOnly(LevelRecipe& r) {
    r.dots = 5;
    r.passes = 6;
    r.maxDots = SeasonPlan::FIRST_OF_KIND_MAX_DOTS;
    r.maxCrossings = 0;
    r.maxDoubles = 0;
    r.oneSideRate = 0.0;
    r.warpPairs = 0;
    r.greenDots = 0;
    r.backwardDirections = false;
    r.redDots = 0;
}

// The difficulty aimed at over a season: a gentle rise that steepens towards the end.
double targetFor(double start, double end, int level) {
    const double t = (level - 1) / 149.0;
    return blend(start, end, PortableMath::pow(t, 1.3));
}

std::vector<PlannedLevel> seasonOne() {
    std::vector<PlannedLevel> plan;
    for (int level = 1; level <= 150; ++level) {
        const double target = targetFor(0.0, 12.0, level);
        if (level == 1) {
            plan.push_back(fixedLevel(1, 1, 0, 0.0));
            continue;
        }
        if (level == 91) {
            plan.push_back(fixedLevel(1, 91, 8, target));
            continue;
        }
        PlannedLevel p;
        LevelRecipe& r = p.recipe;
        p.target = target;
        // The figure grows over the whole season; each stretch adds its kind to what came before.
        const double t = (level - 1) / 149.0;
        r.dots = blendInt(4, 26, PortableMath::pow(t, 0.9));
        r.passes = blendInt(5, 58, PortableMath::pow(t, 1.1));
        r.maxCrossings = level < 20 ? 0 : blendInt(1, 3, t);
        if (level <= 40) {
            p.stretch = 1;
        } else if (level <= 60) {
            p.stretch = 3;
            r.maxDoubles = blendInt(1, 6, t);
            r.needDouble = true;
        } else if (level <= 80) {
            p.stretch = 5;
            r.maxDoubles = blendInt(1, 6, t);
            r.oneSideRate = 0.3;
            r.needOneSide = true;
        } else if (level <= 90) {
            p.stretch = 7;
            r.maxDoubles = blendInt(1, 6, t);
            r.oneSideRate = 0.15;
            r.warpPairs = 1;
            r.needWarp = true;
        } else if (level <= 102) {
            p.stretch = 9;
            r.maxDoubles = blendInt(1, 6, t);
            r.oneSideRate = 0.15;
            r.warpPairs = level % 3 == 0 ? 1 : 0;
            r.greenDots = level < 97 ? 1 : 2;
            r.needGreen = true;
        } else {
            p.stretch = 11;
            r.maxDoubles = blendInt(1, 6, t);
            r.oneSideRate = 0.2;
            r.warpPairs = level % 2 == 0 ? 1 : (level > 130 ? 2 : 0);
            r.greenDots = blendInt(1, 3, t);
            r.backwardDirections = true;
            r.needGreen = true;
            r.needBackward = true;
        }
        // The level that brings a kind is a small figure of that kind and plain lines only, so
        // its help guide is all there is to learn. It stands in a stretch of its own: sorting
        // the stretch by difficulty would otherwise put a larger, mixed figure first.
        if (level == 41 || level == 61 || level == 62 || level == 81 || level == 103) {
            introduceOnly(r);
            p.stretch -= 1;
            p.target = target / 2.0;
            if (level == 41) {
                r.maxDoubles = 1;
            } else if (level == 61) {
                r.oneSideRate = 0.5;
            } else if (level == 62) {
                // Right after one-side lines: a double line with an arrow, among plain lines. Its
                // stretch is its own too (the one before it belongs to level 61).
                r.maxDoubles = 1;
                r.needDouble = true;
                r.needOneWayDouble = true;
                r.needOneSide = false;
                p.stretch = ONE_WAY_DOUBLE_STRETCH;
            } else if (level == 81) {
                r.warpPairs = 1;
            } else {
                r.greenDots = 1;
                r.backwardDirections = true;
            }
        }
        plan.push_back(p);
    }
    return plan;
}

std::vector<PlannedLevel> seasonTwo() {
    std::vector<PlannedLevel> plan;
    for (int level = 1; level <= 150; ++level) {
        // A gentle start with the new red dots up to the given level 31, then a steady rise.
        const double target = level <= 30 ? blend(1.2, 2.4, within(level, 1, 30))
                                           : blend(3.0, 15.0, PortableMath::pow(within(level, 32, 150), 1.2));
        if (level == 31) {
            plan.push_back(fixedLevel(2, 31, 2, target));
            continue;
        }
        PlannedLevel p;
        LevelRecipe& r = p.recipe;
        p.target = target;
        // Every level has red dots, so sorting puts the easiest one first, where the guide explains them.
        p.stretch = level < 31 ? 1 : 3;
        // The first level, where the guide explains red dots, is its own stretch: a small figure
        // of one red dot and plain lines.
        if (level == 1) p.stretch = 0;
        const double t = within(level, 1, 150);
        if (level == 1) {
            r.dots = 4;
            r.passes = 5;
            r.maxDots = SeasonPlan::FIRST_OF_KIND_MAX_DOTS;
        } else if (level <= 30) {
            r.dots = blendInt(5, 8, within(level, 2, 30));
            r.passes = blendInt(6, 12, within(level, 2, 30));
        } else {
            r.dots = blendInt(8, 26, PortableMath::pow(within(level, 32, 150), 0.9));
            r.passes = blendInt(12, 62, within(level, 32, 150));
        }
        r.redDots = level < 20 ? 1 : blendInt(1, 3, t);
        r.needRed = true;
        if (level > 1) {
            r.maxDoubles = blendInt(0, 5, t);
            r.oneSideRate = level > 5 ? 0.2 : 0.0;
            // Up to the given level 31 red dots come only with the lines of season 1's first half.
            r.warpPairs = level > 31 && level % 3 == 0 ? 1 : 0;
            r.greenDots = level > 31 && level % 2 == 1 ? blendInt(1, 2, t) : 0;
            r.backwardDirections = true;
        }
        r.maxCrossings = level < 10 ? 0 : blendInt(1, 3, t);
        plan.push_back(p);
    }
    return plan;
}

std::vector<PlannedLevel> seasonThree() {
    std::vector<PlannedLevel> plan;
    for (int level = 1; level <= 150; ++level) {
        PlannedLevel p;
        LevelRecipe& r = p.recipe;
        p.target = targetFor(5.0, 18.0, level);
        p.stretch = 0;
        const double t = within(level, 1, 150);
        r.fineGrid = true;
        r.maxDots = 34;
        r.dots = blendInt(9, 30, PortableMath::pow(t, 0.8));
        r.passes = blendInt(16, 70, PortableMath::pow(t, 0.8));
        r.maxDoubles = blendInt(1, 6, t);
        r.oneSideRate = 0.2;
        r.warpPairs = blendInt(0, 2, t) + (level % 4 == 0 ? 1 : 0);
        r.oneWayWarps = true;
        r.greenDots = blendInt(1, 3, t);
        r.backwardDirections = true;
        r.redDots = blendInt(1, 3, t);
        r.maxCrossings = blendInt(1, 4, t);
        if (level == 1) {
            // One-way warps are new in this season: its first level is a small figure with one
            // one-way warp pair and plain lines only, in a stretch of its own.
            introduceOnly(r);
            r.fineGrid = true;
            r.warpPairs = 1;
            r.oneWayWarps = true;
            r.needWarp = true;
            r.needOneWayWarp = true;
            p.stretch = 1;
            p.target /= 2.0;
        }
        plan.push_back(p);
    }
    return plan;
}

}  // namespace

std::vector<PlannedLevel> SeasonPlan::forSeason(int season) {
    switch (season) {
        case 1: return seasonOne();
        case 2: return seasonTwo();
        case 3: return seasonThree();
        default: return {};
    }
}
