#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "support/LevelBuilder.h"
#include "rules/LevelChecker.h"
#include "level/LevelModel.h"
#include "rules/StrokeSolver.h"
#include "rules/StrokeState.h"

namespace {

// Every complete stroke, and the random player's chance, by walking all strokes through the stroke
// rules without any shortcut: what the solver must agree with.
struct Naive {
    uint64_t solutions = 0;
    double chance = 0.0;
};

double naiveChance(StrokeState& stroke, LevelData& level, uint64_t& solutions) {
    if (stroke.isComplete()) {
        ++solutions;
        return 1.0;
    }
    std::vector<tDotData*> targets;
    for (const tLineData* line : level.getLines()) {
        const int here = stroke.current()->idx;
        if (line->dot1 == here) targets.push_back(level.findDotByIdx(line->dot2));
        if (line->dot2 == here) targets.push_back(level.findDotByIdx(line->dot1));
    }
    int moves = 0;
    double sum = 0.0;
    for (tDotData* target : targets) {
        if (target == nullptr || stroke.moveTo(target).outcome != STEP_ACCEPTED) continue;
        ++moves;
        sum += naiveChance(stroke, level, solutions);
        stroke.undo();
    }
    return moves > 0 ? sum / moves : 0.0;
}

Naive naive(const LevelData& original) {
    LevelData level(original);
    StrokeState stroke(level);
    Naive result;
    for (const auto& [pos, dot] : level.getDots()) {
        stroke.begin(dot);
        result.chance += naiveChance(stroke, level, result.solutions);
        while (stroke.undo()) {
        }
    }
    result.chance /= static_cast<double>(level.getDots().size());
    return result;
}

std::string builtInSeason(int season) {
    return std::string(VORDA_SOURCE_DIR) + "/assets/res/[level]rseason_" + std::to_string(season) + ".xml";
}

TEST(StrokeSolver, MeasuresSmallLevels) {
    struct Case {
        const char* what;
        LevelData level;
        uint64_t solutions;
        int startDots;
        double chance;
    };
    const Case cases[] = {
        {"triangle", makeLevel({{0, 0, 0}, {1, 0, 2}, {2, 0, 28}}, {{0, 0, 1, 0}, {0, 0, 2, 0}, {0, 1, 2, 0}}), 6, 3, 1.0},
        // From the middle of a path every first move strands a line.
        {"path", makeLevel({{0, 0, 0}, {1, 0, 2}, {2, 0, 4}}, {{0, 0, 1, 0}, {0, 1, 2, 0}}), 2, 2, 2.0 / 3.0},
        {"one-side line", makeLevel({{0, 0, 0}, {1, 0, 2}, {2, 0, 4}}, {{0, 0, 1, STATUS_ONE_SIDE}, {0, 1, 2, 0}}), 1, 1,
         1.0 / 3.0},
        // Two-way warp between dots 1 and 2: 0,1 goes on from 2 to 3, and 3,2 goes on from 1 to 0.
        {"warp", makeLevel({{0, 0, 0}, {1, DOT_WARP, 2}, {2, DOT_WARP, 4}, {3, 0, 6}},
                           {{LINE_NORMAL, 0, 1, 0}, {LINE_WARP, 1, 2, 0}, {LINE_NORMAL, 2, 3, 0}}),
         2, 2, 0.5},
        // The backward line 1-2 opens from 1 only after the stroke has reached the green dot.
        {"green dot", makeLevel({{0, 0, 0}, {1, DOT_TRIGGER_DIR, 2}, {2, 0, 4}},
                                {{LINE_NORMAL, 0, 1, 0}, {LINE_DIRECTION, 1, 2, STATUS_BACKWARD}}),
         2, 2, 2.0 / 3.0},
        // Reaching the red dot swaps its O and X lines: 3,0,2,1 and 2,1,0,3 clear the level.
        {"red dot", makeLevel({{0, DOT_TRIGGER_PATH, 0}, {1, 0, 2}, {2, 0, 28}, {3, 0, 30}},
                              {{LINE_OX, 0, 1, STATUS_PATH_O}, {LINE_OX, 0, 2, STATUS_PATH_X}, {LINE_NORMAL, 3, 0, 0},
                               {LINE_NORMAL, 1, 2, 0}}),
         2, 2, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Naive expected = naive(c.level);
        StrokeSolver solver(c.level);
        const tSolveResult r = solver.solve();
        EXPECT_EQ(expected.solutions, c.solutions);
        EXPECT_EQ(r.solutions, c.solutions);
        EXPECT_EQ(r.startDots, c.startDots);
        EXPECT_TRUE(r.exactChance);
        EXPECT_NEAR(r.successChance, c.chance, 1e-12);
        EXPECT_NEAR(expected.chance, c.chance, 1e-12);
        EXPECT_DOUBLE_EQ(r.difficulty, c.chance > 0 ? -std::log2(c.chance) : INFINITY);
        if (c.solutions > 0) {
            LevelData replayed(c.level);
            replayed.getSolution() = r.firstSolution;
            EXPECT_EQ(LevelChecker::replaySolution(replayed), "");
        } else {
            EXPECT_TRUE(r.firstSolution.empty());
        }
    }
}

TEST(StrokeSolver, AgreesWithEveryStrokeOfTheSmallerBuiltInLevels) {
    // The dead-end tests must never throw away a stroke that clears the level: on every small
    // level of the three seasons (every kind of dot and line appears among them), the solver's
    // counts and chance equal those of walking every stroke.
    int compared = 0;
    for (int season = 1; season <= 3; ++season) {
        const int count = LevelModel::getLevelCntOfFile(builtInSeason(season));
        ASSERT_EQ(count, 150);
        for (int number = 1; number <= count; ++number) {
            LevelData level;
            ASSERT_TRUE(LevelModel::loadLevelDataFromFile(builtInSeason(season), number, level));
            if (level.getEdgeCnt() > 16) continue;
            SCOPED_TRACE("season " + std::to_string(season) + " level " + std::to_string(number));
            const Naive expected = naive(level);
            StrokeSolver solver(level);
            const tSolveResult r = solver.solve(1000000, 3000000);
            ASSERT_TRUE(r.exactChance);
            EXPECT_EQ(r.solutions, expected.solutions);
            EXPECT_NEAR(r.successChance, expected.chance, 1e-9);
            EXPECT_GT(r.solutions, 0u);
            ++compared;
        }
    }
    EXPECT_GT(compared, 60);
}

TEST(StrokeSolver, EstimatesWhenTheBudgetRunsOut) {
    LevelData level;
    ASSERT_TRUE(LevelModel::loadLevelDataFromFile(builtInSeason(1), 35, level));
    StrokeSolver solver(level);
    const tSolveResult exact = solver.solve(1000000, 3000000);
    ASSERT_TRUE(exact.exactChance);
    ASSERT_FALSE(exact.capped);

    const tSolveResult rough = solver.solve(5, 200);
    EXPECT_FALSE(rough.exactChance);
    EXPECT_TRUE(rough.capped);
    EXPECT_LE(rough.solutions, exact.solutions);
    // The estimate comes from sampled strokes; it stays near the exact value.
    EXPECT_NEAR(rough.difficulty, exact.difficulty, 1.0);
    // The solver plays on its own copy and takes every move back: a second run sees the same level.
    const tSolveResult again = solver.solve(1000000, 3000000);
    EXPECT_EQ(again.solutions, exact.solutions);
    EXPECT_EQ(again.successChance, exact.successChance);
    EXPECT_EQ(again.deadEndMoves, exact.deadEndMoves);
}

}  // namespace
