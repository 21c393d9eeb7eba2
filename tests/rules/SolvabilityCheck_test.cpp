// Whether a level can be solved, found in slices: the stored solution when it still clears the
// level, else a stroke the bounded search finds, else none.

#include <gtest/gtest.h>

#include <utility>
#include <string>

#include "rules/LevelChecker.h"
#include "level/LevelModel.h"
#include "rules/SolvabilityCheck.h"
#include "rules/StrokeSolver.h"
#include "support/LevelBuilder.h"

namespace {

std::string builtInSeason(int season) {
    return std::string(VORDA_SOURCE_DIR) + "/assets/res/[level]rseason_" + std::to_string(season) + ".xml";
}

// The stroke replayed as the level's stored solution clears it.
bool clears(const LevelData& level, const std::vector<int>& stroke) {
    LevelData copy(level);
    copy.getSolution() = stroke;
    return LevelChecker::replaySolution(copy).empty();
}

// A triangle of plain lines on dots 0, 1, 2.
LevelData triangle(const std::vector<int>& solution) {
    return makeLevel({{0, DOT_NORMAL, 28}, {1, DOT_NORMAL, 32}, {2, DOT_NORMAL, 80}},
                     {{LINE_NORMAL, 0, 1, 0}, {LINE_NORMAL, 1, 2, 0}, {LINE_NORMAL, 2, 0, 0}}, solution);
}

}  // namespace

TEST(SolvabilityCheck, TellsAFittingSolutionAStaleOneAndNone) {
    struct Case {
        const char* name;
        LevelData level;
        SolvabilityCheck::Status status;
    };
    const Case cases[] = {
        {"the stored solution clears it", triangle({0, 1, 2, 0}), SolvabilityCheck::STATUS_SOLVABLE},
        {"the stored solution stops short", triangle({0, 1, 2}), SolvabilityCheck::STATUS_STALE},
        {"no stored solution", triangle({}), SolvabilityCheck::STATUS_STALE},
        // Edited so the stored stroke no longer fits: the line 1-2 now runs only from 2 to 1.
        {"a line turned one-way",
         makeLevel({{0, DOT_NORMAL, 28}, {1, DOT_NORMAL, 32}, {2, DOT_NORMAL, 80}},
                   {{LINE_NORMAL, 0, 1, 0}, {LINE_NORMAL, 2, 1, 1}, {LINE_NORMAL, 2, 0, 0}}, {0, 1, 2, 0}),
         SolvabilityCheck::STATUS_STALE},
        {"two lines apart",
         makeLevel({{0, DOT_NORMAL, 28}, {1, DOT_NORMAL, 30}, {2, DOT_NORMAL, 80}, {3, DOT_NORMAL, 82}},
                   {{LINE_NORMAL, 0, 1, 0}, {LINE_NORMAL, 2, 3, 0}}, {0, 1}),
         SolvabilityCheck::STATUS_NO_SOLUTION},
        // A star of three lines: three dots of odd degree besides the middle one.
        {"a star of three",
         makeLevel({{0, DOT_NORMAL, 28}, {1, DOT_NORMAL, 30}, {2, DOT_NORMAL, 32}, {3, DOT_NORMAL, 4}},
                   {{LINE_NORMAL, 1, 0, 0}, {LINE_NORMAL, 1, 2, 0}, {LINE_NORMAL, 1, 3, 0}}, {}),
         SolvabilityCheck::STATUS_NO_SOLUTION},
        {"arrows that lead away from each other",
         makeLevel({{0, DOT_NORMAL, 28}, {1, DOT_NORMAL, 30}, {2, DOT_NORMAL, 32}},
                   {{LINE_NORMAL, 1, 0, 1}, {LINE_NORMAL, 1, 2, 1}}, {}),
         SolvabilityCheck::STATUS_NO_SOLUTION},
        {"no dot", LevelData(), SolvabilityCheck::STATUS_EMPTY},
        {"a dot without lines", makeLevel({{0, DOT_NORMAL, 28}}, {}, {0}), SolvabilityCheck::STATUS_EMPTY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SolvabilityCheck check(c.level);
        EXPECT_EQ(check.finish(), c.status);
        EXPECT_TRUE(check.isDone());
        if (c.status == SolvabilityCheck::STATUS_SOLVABLE) {
            EXPECT_EQ(check.solution(), c.level.getSolution());
        } else if (c.status == SolvabilityCheck::STATUS_STALE) {
            EXPECT_TRUE(clears(c.level, check.solution()));
        } else {
            EXPECT_TRUE(check.solution().empty());
        }
    }
}

TEST(SolvabilityCheck, ALargeLevelIsSearchedInSlicesAndTheStrokeFoundClearsIt) {
    // The largest levels of the first two seasons, with their stored solutions lost.
    for (const auto& [season, number] : {std::pair{1, 150}, std::pair{2, 150}, std::pair{2, 136}}) {
        SCOPED_TRACE("season " + std::to_string(season) + " level " + std::to_string(number));
        LevelData level;
        ASSERT_TRUE(LevelModel::loadLevelDataFromFile(builtInSeason(season), number, level));
        level.getSolution().clear();
        SolvabilityCheck check(level);
        ASSERT_EQ(check.status(), SolvabilityCheck::STATUS_CHECKING);
        int slices = 0;
        while (check.advance(50) == SolvabilityCheck::STATUS_CHECKING) ++slices;
        EXPECT_GT(slices, 0);
        ASSERT_EQ(check.status(), SolvabilityCheck::STATUS_STALE);
        EXPECT_TRUE(clears(level, check.solution()));
    }
}

TEST(SolvabilityCheck, TheSearchGivesUpAtItsBudget) {
    LevelData level;
    ASSERT_TRUE(LevelModel::loadLevelDataFromFile(builtInSeason(2), 150, level));
    level.getSolution().clear();
    SolvabilityCheck check(level, 5);
    EXPECT_EQ(check.finish(), SolvabilityCheck::STATUS_NO_SOLUTION);
    EXPECT_TRUE(check.solution().empty());
}
