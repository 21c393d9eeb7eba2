#pragma once

#include <vector>

#include "level/LevelRecipe.h"
#include "LevelTable.h"

// One level of a season's plan: what to build, where it stands in the progression, and the
// difficulty it should have.
struct PlannedLevel {
    LevelRecipe recipe;
    // Levels of one stretch bring the same kinds; the generator sorts each stretch by difficulty,
    // so that difficulty rises within it.
    int stretch = 0;
    // The difficulty measure (see StrokeSolver) aimed at.
    double target = 0.0;
    // Levels whose table is given, not generated.
    bool fixed = false;
    LevelTable table;
};

// The progression of the three built-in seasons. Season 1 brings the kinds one after another
// (normal lines from level 1, double lines from 41, one-side lines from 61, warp dots from 81,
// green dots from 91 and their backward lines from 103); season 2 opens with red dots and their
// O/X lines and mixes them with the earlier kinds; season 3 mixes every kind on the whole grid.
class SeasonPlan {
public:
    SeasonPlan() = delete;

    static constexpr int LEVEL_CNT = 150;
    // The level that brings a kind (season 1 levels 41, 61, 62, 81 and 103, season 2 level 1,
    // season 3 level 1) has at most this many dots, and besides its new kind only plain lines.
    static constexpr int FIRST_OF_KIND_MAX_DOTS = 6;

    // The 150 planned levels of a built-in season (1 to 3).
    static std::vector<PlannedLevel> forSeason(int season);
};
