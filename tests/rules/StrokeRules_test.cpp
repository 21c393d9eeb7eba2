/*
 * Exercises the drawing rules as direct calls on small levels, with no stroke object in between.
 * Points are turned into dots by a hit test, and reachableDot adds the search for a usable line.
 * drawLine then judges the move itself, raising the line's pass count on success and returning
 * null on refusal. applyDotEffect is called as if a dot had just been reached. The tests share no
 * level: those that need one build it and then read or preset status and drawCnt directly on its
 * lines.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/Sprite.h"
#include "support/LevelBuilder.h"
#include "rules/StrokeRules.h"

namespace {

// Cells run row by row from the top left, 13 to a row and 35 units apart, with y falling from row
// to row. Cell 220 is 16 * 13 + 12, so x is 30 + 12 * 35 = 450 and y is 685 - 16 * 35 = 125.
TEST(StrokeRulesHitTest, CellPointsFollowTheGrid) {
    EXPECT_EQ(StrokeRules::cellPoint(0), engine::Vec2(30.0f, 685.0f));
    EXPECT_EQ(StrokeRules::cellPoint(14), engine::Vec2(65.0f, 650.0f));
    EXPECT_EQ(StrokeRules::cellPoint(220), engine::Vec2(450.0f, 125.0f));  // last cell, bottom right
}

TEST(StrokeRulesHitTest, BoxIsStrictAndScalesWithTheScreen) {
    LevelData level;
    buildLevel(level, {{0, DOT_NORMAL, 14}}, {});  // centre (65, 650)
    struct Case {
        float dx, dy, sm;
        bool hit;
    };
    // The box reaches 13 * sm from the centre on each axis and leaves its edge out: at sm 2 an
    // offset of 25.9 hits and 26 misses. The corner offset -12.9, 12.9 hits although it is about
    // 18.2 away, so the box is a square and not a circle.
    const Case cases[] = {
        {0, 0, 1, true},         {12.9f, 0, 1, true},  {13, 0, 1, false},    {-13, 0, 1, false},
        {0, 13, 1, false},       {0, -12.9f, 1, true}, {-12.9f, 12.9f, 1, true},
        {25.9f, 0, 2, true},     {26, 0, 2, false},    {6, 0, 0.5f, true},   {6.5f, 0, 0.5f, false},
    };
    for (const Case& c : cases) {
        tDotData* hit = StrokeRules::hitTestDot(level, {65.0f + c.dx, 650.0f + c.dy}, c.sm);
        EXPECT_EQ(hit != nullptr, c.hit) << "offset " << c.dx << "," << c.dy << " sm " << c.sm;
    }
}

TEST(StrokeRulesHitTest, OverlappingBoxesSelectTheLowerCell) {
    LevelData level;
    // The lower cell has the higher index, so the order is by cell, not by index.
    buildLevel(level, {{0, DOT_NORMAL, 15}, {1, DOT_NORMAL, 14}}, {});
    // The point is 17.5 from both centres. At sm 2 the boxes reach 26 and overlap here; at sm 1
    // they reach 13 and leave a gap, so the same point then finds nothing.
    tDotData* hit = StrokeRules::hitTestDot(level, {82.5f, 650.0f}, 2.0f);  // between x 65 and 100
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->pos, 14);
    EXPECT_EQ(StrokeRules::hitTestDot(level, {82.5f, 650.0f}, 1.0f), nullptr);
}

// Each line type and state against a move from dot 0 (forward, dot0 is the line's dot1) or from
// dot 1 (backward), after a number of earlier passes.
TEST(StrokeRulesLines, RulesByTypeStateDirectionAndPasses) {
    struct Case {
        int type, status, drawCnt;
        bool forward, accepted;
    };
    // A normal line takes one pass and a double line two, and one-side status refuses a move from
    // dot2 even with passes left. An O path can be drawn once from either end, while an X path and
    // a warp line are refused. Unknown states and types are refused rather than treated as open.
    const Case cases[] = {
        {LINE_NORMAL, STATUS_BOTH_WAYS, 0, true, true},
        {LINE_NORMAL, STATUS_BOTH_WAYS, 0, false, true},
        {LINE_NORMAL, STATUS_BOTH_WAYS, 1, true, false},
        {LINE_NORMAL, STATUS_ONE_SIDE, 0, true, true},
        {LINE_NORMAL, STATUS_ONE_SIDE, 0, false, false},
        {LINE_NORMAL, 2, 0, true, false},  // a state the type does not know
        {LINE_DOUBLE, STATUS_BOTH_WAYS, 1, false, true},
        {LINE_DOUBLE, STATUS_BOTH_WAYS, 2, true, false},
        {LINE_DOUBLE, STATUS_ONE_SIDE, 1, true, true},
        {LINE_DOUBLE, STATUS_ONE_SIDE, 0, false, false},
        {LINE_DOUBLE, STATUS_ONE_SIDE, 1, false, false},
        {LINE_WARP, STATUS_BOTH_WAYS, 0, true, false},
        {LINE_DIRECTION, STATUS_FORWARD, 0, true, true},
        {LINE_DIRECTION, STATUS_FORWARD, 0, false, false},
        {LINE_DIRECTION, STATUS_BACKWARD, 0, false, true},
        {LINE_DIRECTION, STATUS_BACKWARD, 0, true, false},
        {LINE_DIRECTION, STATUS_BACKWARD, 1, false, false},
        {LINE_DIRECTION, 0, 0, true, false},
        {LINE_OX, STATUS_PATH_O, 0, true, true},
        {LINE_OX, STATUS_PATH_O, 0, false, true},
        {LINE_OX, STATUS_PATH_O, 1, true, false},
        {LINE_OX, STATUS_PATH_X, 0, true, false},
        {9, STATUS_BOTH_WAYS, 0, true, false},  // an unknown type
    };
    for (const Case& c : cases) {
        LevelData level;
        buildLevel(level, {{0, DOT_NORMAL, 0}, {1, DOT_NORMAL, 2}}, {{c.type, 0, 1, c.status}});
        tLineData* line = level.getLines()[0];
        line->drawCnt = c.drawCnt;
        tLineData* drawn = c.forward ? StrokeRules::drawLine(level, 0, 1) : StrokeRules::drawLine(level, 1, 0);
        EXPECT_EQ(drawn != nullptr, c.accepted)
            << "type " << c.type << " status " << c.status << " passes " << c.drawCnt << " forward " << c.forward;
        // A refused move must leave the count alone, as it records the passes used up. The status
        // survives both outcomes because turning and swapping lines belongs to applyDotEffect, not
        // to drawing.
        EXPECT_EQ(line->drawCnt, c.drawCnt + (c.accepted ? 1 : 0));
        EXPECT_EQ(line->status, c.status);
    }
}

TEST(StrokeRulesLines, MissingLineAndSelfMoveAreRefused) {
    LevelData level;
    buildLevel(level, {{0, DOT_NORMAL, 0}, {1, DOT_NORMAL, 2}, {2, DOT_NORMAL, 4}},
               {{LINE_NORMAL, 0, 1, STATUS_BOTH_WAYS}});
    EXPECT_EQ(StrokeRules::drawLine(level, 0, 2), nullptr);
    EXPECT_EQ(StrokeRules::drawLine(level, 0, 0), nullptr);
    EXPECT_EQ(level.getLines()[0]->drawCnt, 0);
}

TEST(StrokeRulesLines, OpenPathOfARedDotUsesUpItsClosedPathInEitherDirection) {
    for (bool towardRed : {false, true}) {
        LevelData level;
        buildLevel(level, {{0, DOT_TRIGGER_PATH, 0}, {1, DOT_NORMAL, 2}, {2, DOT_NORMAL, 4}, {3, DOT_NORMAL, 6}},
                   {{LINE_OX, 0, 3, STATUS_PATH_X},  // another red dot's closed path is not touched
                    {LINE_OX, 0, 1, STATUS_PATH_O},
                    {LINE_OX, 0, 2, STATUS_PATH_X}});
        level.getLines()[0]->drawCnt = 1;  // already used: the next closed path is taken
        tLineData* closed = nullptr;
        tLineData* drawn = towardRed ? StrokeRules::drawLine(level, 1, 0, &closed)
                                     : StrokeRules::drawLine(level, 0, 1, &closed);
        ASSERT_EQ(drawn, level.getLines()[1]);
        EXPECT_EQ(closed, level.getLines()[2]);
        EXPECT_EQ(level.getLines()[2]->drawCnt, 1);
    }
}

TEST(StrokeRulesLines, OpenPathOfANormalDotClosesNothing) {
    LevelData level;
    buildLevel(level, {{0, DOT_NORMAL, 0}, {1, DOT_NORMAL, 2}, {2, DOT_NORMAL, 4}},
               {{LINE_OX, 0, 1, STATUS_PATH_O}, {LINE_OX, 0, 2, STATUS_PATH_X}});
    // Starts as a real line, so the null check below proves that drawLine clears the output itself
    // when it closes no path.
    tLineData* closed = level.getLines()[0];
    ASSERT_NE(StrokeRules::drawLine(level, 0, 1, &closed), nullptr);
    EXPECT_EQ(closed, nullptr);
    EXPECT_EQ(level.getLines()[1]->drawCnt, 0);
}

TEST(StrokeRulesReach, UsedUpLinesAndTheCurrentDotAreNotReachable) {
    LevelData level;
    buildLevel(level, {{0, DOT_NORMAL, 0}, {1, DOT_NORMAL, 2}, {2, DOT_NORMAL, 4}, {3, DOT_NORMAL, 6}},
               {{LINE_NORMAL, 0, 1, STATUS_BOTH_WAYS}, {LINE_DOUBLE, 0, 2, STATUS_ONE_SIDE}});
    auto d = [&](int idx) { return level.findDotByIdx(idx); };
    auto at = [&](int idx) { return StrokeRules::cellPoint(d(idx)->pos); };

    // Dot 1 is joined to dot 0 by an undrawn line. The next two points also hit a dot, but no line
    // leads there from dot 0.
    EXPECT_EQ(StrokeRules::reachableDot(level, d(0), at(1), 1.0f), d(1));
    EXPECT_EQ(StrokeRules::reachableDot(level, d(0), at(0), 1.0f), nullptr);
    EXPECT_EQ(StrokeRules::reachableDot(level, d(0), at(3), 1.0f), nullptr);
    EXPECT_EQ(StrokeRules::reachableDot(level, d(0), {240.0f, 400.0f}, 1.0f), nullptr);
    EXPECT_EQ(StrokeRules::reachableDot(level, nullptr, at(1), 1.0f), nullptr);

    level.getLines()[0]->drawCnt = 1;
    level.getLines()[1]->drawCnt = 1;
    EXPECT_EQ(StrokeRules::reachableDot(level, d(1), at(0), 1.0f), nullptr);
    // A double line drawn once is still reachable, even where its arrow then refuses the move.
    EXPECT_EQ(StrokeRules::reachableDot(level, d(2), at(0), 1.0f), d(0));
    EXPECT_EQ(StrokeRules::drawLine(level, 2, 0), nullptr);
    // Reach depends on the passes left and not on direction: with the second pass spent, even the
    // move that the arrow allows is cut off.
    level.getLines()[1]->drawCnt = 2;
    EXPECT_EQ(StrokeRules::reachableDot(level, d(0), at(2), 1.0f), nullptr);
}

TEST(StrokeRulesEffects, WarpTakesTheFirstLineThatAllowsIt) {
    struct Case {
        int dot1, dot2, status, reached, partner;  // partner -1: no warp
    };
    const Case cases[] = {
        {1, 2, STATUS_BOTH_WAYS, 1, 2},
        {1, 2, STATUS_BOTH_WAYS, 2, 1},
        {1, 2, STATUS_ONE_SIDE, 1, 2},
        {1, 2, STATUS_ONE_SIDE, 2, -1},  // a one-way warp only works from its dot1 end
        {1, 2, 2, 1, -1},                // unknown state
        {1, 7, STATUS_BOTH_WAYS, 1, -1}, // the other end names no dot
    };
    for (const Case& c : cases) {
        LevelData level;
        buildLevel(level, {{1, DOT_WARP, 0}, {2, DOT_WARP, 2}}, {{LINE_WARP, c.dot1, c.dot2, c.status}});
        std::vector<tFlip> flips;
        tDotEffect effect = StrokeRules::applyDotEffect(level, *level.findDotByIdx(c.reached), flips);
        EXPECT_EQ(effect.warpPartner, c.partner < 0 ? nullptr : level.findDotByIdx(c.partner))
            << c.dot1 << "-" << c.dot2 << " status " << c.status << " reached " << c.reached;
    }

    // A line that allows no warp from the reached dot is passed over for a later one.
    LevelData level;
    // From dot 1 the first line runs the wrong way, and the second ends at dot 9, which the level
    // lacks. The search must go on past both to 1-3; stopping at the first line that touches the
    // dot would give no warp.
    buildLevel(level, {{1, DOT_WARP, 0}, {2, DOT_WARP, 2}, {3, DOT_WARP, 4}},
               {{LINE_WARP, 2, 1, STATUS_ONE_SIDE}, {LINE_WARP, 1, 9, STATUS_BOTH_WAYS}, {LINE_WARP, 1, 3, STATUS_ONE_SIDE}});
    std::vector<tFlip> flips;
    EXPECT_EQ(StrokeRules::applyDotEffect(level, *level.findDotByIdx(1), flips).warpPartner, level.findDotByIdx(3));
}

TEST(StrokeRulesEffects, GreenDotFlipsOnlyItsUndrawnOutgoingDirectionLines) {
    LevelData level;
    buildLevel(level,
               {{0, DOT_TRIGGER_DIR, 0}, {1, DOT_NORMAL, 2}, {2, DOT_NORMAL, 4}, {3, DOT_NORMAL, 6}, {4, DOT_NORMAL, 8},
                {5, DOT_NORMAL, 10}},
               {{LINE_DIRECTION, 0, 1, STATUS_FORWARD},
                {LINE_DIRECTION, 0, 2, STATUS_BACKWARD},
                {LINE_DIRECTION, 0, 3, STATUS_FORWARD},   // drawn
                {LINE_DIRECTION, 4, 0, STATUS_FORWARD},   // only ends at the green dot
                {LINE_NORMAL, 0, 5, STATUS_ONE_SIDE}});
    level.getLines()[2]->drawCnt = 1;
    // applyDotEffect appends to the caller's list, so flippedCnt tells how many entries at the end
    // belong to this arrival, here 2 of 3. Each entry keeps the state before the flip, which is
    // what putting the line back requires.
    std::vector<tFlip> flips{{nullptr, 5}};  // entries of earlier steps stay in front
    tDotEffect effect = StrokeRules::applyDotEffect(level, *level.findDotByIdx(0), flips);
    EXPECT_EQ(effect.flippedCnt, 2);
    ASSERT_EQ(flips.size(), 3u);
    EXPECT_EQ(flips[1].line, level.getLines()[0]);
    EXPECT_EQ(flips[1].oldStatus, STATUS_FORWARD);
    EXPECT_EQ(flips[2].line, level.getLines()[1]);
    EXPECT_EQ(flips[2].oldStatus, STATUS_BACKWARD);

    std::vector<int> statuses;
    for (const tLineData* line : level.getLines()) statuses.push_back(line->status);
    EXPECT_EQ(statuses, (std::vector<int>{STATUS_BACKWARD, STATUS_FORWARD, STATUS_FORWARD, STATUS_FORWARD,
                                          STATUS_ONE_SIDE}));
}

// Gives red dot 0 one open and one closed path, each with its own mark, so that a test can tell
// whether state and mark moved together. The lines take plain sprite pointers, so the shared
// pointers here keep the marks alive during a test.
class RedDotEffect : public ::testing::Test {
protected:
    void SetUp() override {
        buildLevel(level, {{0, DOT_TRIGGER_PATH, 0}, {1, DOT_NORMAL, 2}, {2, DOT_NORMAL, 4}},
                   {{LINE_OX, 0, 1, STATUS_PATH_O}, {LINE_OX, 0, 2, STATUS_PATH_X}});
        open()->sprite = oMark.get();
        closed()->sprite = xMark.get();
    }
    tLineData* open() { return level.getLines()[0]; }
    tLineData* closed() { return level.getLines()[1]; }
    tDotEffect reachRed() { return StrokeRules::applyDotEffect(level, *level.findDotByIdx(0), flips); }

    LevelData level;
    std::vector<tFlip> flips;
    std::shared_ptr<engine::Sprite> oMark = engine::Sprite::create();
    std::shared_ptr<engine::Sprite> xMark = engine::Sprite::create();
};

TEST_F(RedDotEffect, SwapsStatesAndMarks) {
    tDotEffect effect = reachRed();
    // The effect names the lines by their state before the swap, so swappedO is the path that has
    // just been closed.
    EXPECT_EQ(effect.swappedO, open());
    EXPECT_EQ(effect.swappedX, closed());
    EXPECT_EQ(open()->status, STATUS_PATH_X);
    EXPECT_EQ(open()->sprite, xMark.get());
    EXPECT_EQ(closed()->status, STATUS_PATH_O);
    EXPECT_EQ(closed()->sprite, oMark.get());

    reachRed();  // a second visit swaps back
    EXPECT_EQ(open()->status, STATUS_PATH_O);
    EXPECT_EQ(open()->sprite, oMark.get());
}

TEST_F(RedDotEffect, DrawnOpenPathLeavesEverythingAsItIs) {
    ASSERT_NE(StrokeRules::drawLine(level, 0, 1), nullptr);  // also uses up the closed path
    tDotEffect effect = reachRed();
    EXPECT_EQ(effect.swappedO, nullptr);
    EXPECT_EQ(open()->status, STATUS_PATH_O);
    EXPECT_EQ(closed()->status, STATUS_PATH_X);
    EXPECT_EQ(open()->sprite, oMark.get());
}

TEST_F(RedDotEffect, PathToAMissingDotTakesNoPart) {
    // The level has no dot 9, so the X line cannot be a swap partner. The O line must then keep
    // its state too, since changing it alone would leave the red dot with two closed paths.
    closed()->dot2 = 9;
    EXPECT_EQ(reachRed().swappedO, nullptr);
    EXPECT_EQ(open()->status, STATUS_PATH_O);
    EXPECT_EQ(closed()->status, STATUS_PATH_X);
}

TEST(StrokeRulesSolution, PathMustBeAPrefixOfTheSolution) {
    const std::vector<int> solution{4, 3, 0, 1};
    struct Case {
        std::vector<int> path;
        bool follows;
    };
    // A path passes while it can still grow into the solution or equals it. A wrong start, a wrong
    // dot midway and one dot past the end all fail.
    const Case cases[] = {
        {{}, true}, {{4}, true}, {{4, 3, 0, 1}, true}, {{3}, false},
        {{4, 3, 1}, false}, {{4, 3, 0, 1, 3}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(StrokeRules::followsSolution(c.path, solution), c.follows);
    EXPECT_FALSE(StrokeRules::followsSolution({4}, {}));
}

TEST(StrokeRulesReset, LinesTakeTheOriginalStatesWithoutPasses) {
    LevelData level;
    buildLevel(level, {{0, DOT_TRIGGER_DIR, 0}, {1, DOT_NORMAL, 2}, {2, DOT_TRIGGER_PATH, 4}, {3, DOT_NORMAL, 6}},
               {{LINE_DIRECTION, 0, 1, STATUS_FORWARD}, {LINE_OX, 2, 3, STATUS_PATH_O}, {LINE_DOUBLE, 1, 2, 0}});
    // Taken before the changes below, and it needs line objects of its own: if it shared them, it
    // would take on the changed states and the restore would bring nothing back.
    const LevelData original(level);
    level.getLines()[0]->status = STATUS_BACKWARD;
    level.getLines()[1]->status = STATUS_PATH_X;
    level.getLines()[2]->drawCnt = 2;

    LevelData empty;
    StrokeRules::restoreLines(level, empty);  // no dots: nothing to restore from
    EXPECT_EQ(level.getLines()[0]->status, STATUS_BACKWARD);

    StrokeRules::restoreLines(level, original);
    EXPECT_EQ(level.getLines()[0]->status, STATUS_FORWARD);
    EXPECT_EQ(level.getLines()[1]->status, STATUS_PATH_O);
    EXPECT_EQ(level.getLines()[2]->drawCnt, 0);
}

}  // namespace
