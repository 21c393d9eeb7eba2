// The dots a finger reaches between two touch events, on plain levels.

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "level/LevelGrid.h"
#include "rules/StrokeTracer.h"
#include "support/LevelBuilder.h"

namespace {

using engine::Vec2;

Vec2 at(int pos) { return LevelGrid::cellPoint(pos); }
Vec2 along(Vec2 a, Vec2 b, float units) { return a + (b - a).normalized() * units; }

// Season 1 level 5: dot 0 above, 1 down-left of it, 2 down-right; lines 0-1, 0-2, 1-2, and two
// more dots 3 and 4 below 2.
LevelData triangle() {
    return makeLevel({{0, DOT_NORMAL, 82}, {1, DOT_NORMAL, 106}, {2, DOT_NORMAL, 110}, {3, DOT_NORMAL, 136},
                      {4, DOT_NORMAL, 138}},
                     {{LINE_NORMAL, 0, 1, 0}, {LINE_NORMAL, 0, 2, 0}, {LINE_NORMAL, 1, 2, 0},
                      {LINE_NORMAL, 2, 3, 0}, {LINE_NORMAL, 2, 4, 0}, {LINE_NORMAL, 3, 4, 0}});
}

int stopIdx(const LevelData& level, int current, Vec2 before, Vec2 from, Vec2 to) {
    // The way before is taken as the straight step from `before`: its length is the speed.
    const tFingerWay way{before, (from - before).length(), from, to};
    const tTraceStop stop = StrokeTracer::nextStop(level, level.findDotByIdx(current), way, 1.0f);
    return stop.dot != nullptr ? stop.dot->idx : -1;
}

TEST(StrokeTracer, ReachesTheDotsTheFingerPassedOrTurnedOnAndNoOther) {
    const LevelData level = triangle();
    const Vec2 d0 = at(82), d1 = at(106), d2 = at(110), d3 = at(136);
    struct Case {
        const char* name;
        int current;
        Vec2 before, from, to;
        int expected;
    };
    const float corner = (d1 - d0).length();
    const Case cases[] = {
        // Moves 60 units apart along 0 -> 1 -> 2: the chord cuts the corner at 1 by far.
        {"bend at 1, no event near it", 0, d0, along(d0, d1, 60), along(d1, d2, 120 - corner), 1},
        // The same corner when the chord reaches 2's box before the next event.
        {"bend at 1 before 2's box", 0, d0, along(d0, d1, 80), along(d2, d3, 10), 1},
        // Straight from 0 to 2 along their line: 1 is a dot the finger never went near.
        {"straight along 0-2", 0, d0, along(d0, d2, 30), along(d0, d2, 110), 2},
        {"through a box on the chord", 1, d1, d1, along(d1, d2, 130), 2},
        {"still on the way", 0, d0, along(d0, d1, 10), along(d0, d1, 60), -1},
        // Heading to 2 along 1-2 and back, never landing in 2's box: the finger turned on 2.
        {"turn on the far end", 1, along(d1, d2, 75), along(d1, d2, 115), along(d1, d2, 105), 2},
        // Coming back slowly, after slow steps: a finger that stopped short, not a turn.
        {"short of the far end", 1, along(d1, d2, 85), along(d1, d2, 95), along(d1, d2, 90), -1},
        // Down on 2, to 3 and back within the first move (which shows no speed): seen once the
        // finger runs back past 2 at that speed; a slow finger that turned short of 3 is not.
        {"turn in the first move", 2, d2, along(d2, d3, 50), along(d3, d2, 110), 3},
        {"slow, back from short of it", 2, along(d2, d3, 30), along(d2, d3, 40), along(d2, d3, 30), -1},
        // A finger that came fast onto the waiting dot and rests there (or lifts there).
        {"resting on the waiting dot", 1, d2, d1, d1, -1},
        {"no stroke", -1, d0, d0, d2, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(stopIdx(level, c.current, c.before, c.from, c.to), c.expected);
    }
}

TEST(StrokeTracer, AStopIsTheDotsCentreAndTheWayOnFromThereFindsTheNext) {
    const LevelData level = triangle();
    const Vec2 d0 = at(82), d1 = at(106), d2 = at(110), d3 = at(136);
    // One event from the middle of 0-1 to just past 2 on the way to 3: two stops, then none.
    const Vec2 from = along(d0, d1, 50);
    const Vec2 to = along(d2, d3, 20);
    tTraceStop stop = StrokeTracer::nextStop(level, level.findDotByIdx(0), {d0, 0.0f, from, to}, 1.0f);
    ASSERT_NE(stop.dot, nullptr);
    EXPECT_EQ(stop.dot->idx, 1);
    EXPECT_EQ(stop.point, d1);
    stop = StrokeTracer::nextStop(level, level.findDotByIdx(1), {from, 0.0f, stop.point, to}, 1.0f);
    ASSERT_NE(stop.dot, nullptr);
    EXPECT_EQ(stop.dot->idx, 2);
    EXPECT_EQ(StrokeTracer::nextStop(level, level.findDotByIdx(2), {d1, 0.0f, d2, to}, 1.0f).dot, nullptr);
}

TEST(StrokeTracer, PointsThatAreNotFiniteReachNothing) {
    const LevelData level = triangle();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (Vec2 bad : {Vec2(nan, 0), Vec2(0, inf), Vec2(-inf, nan)}) {
        EXPECT_EQ(stopIdx(level, 0, at(82), at(82), bad), -1);
        EXPECT_EQ(stopIdx(level, 0, at(82), bad, at(110)), -1);
    }
}

TEST(StrokeTracer, BoxEntryIsStrictAndFromTheStartOfTheSegment) {
    const Vec2 c(100, 100);
    EXPECT_FLOAT_EQ(StrokeTracer::entryIntoBox({0, 100}, {200, 100}, c, 26), 87.0f / 200.0f);
    EXPECT_EQ(StrokeTracer::entryIntoBox({0, 113}, {200, 113}, c, 26), -1.0f);  // along the edge
    EXPECT_EQ(StrokeTracer::entryIntoBox({0, 0}, {80, 0}, c, 26), -1.0f);
    EXPECT_FLOAT_EQ(StrokeTracer::entryIntoBox(c, {300, 300}, c, 26), 0.0f);  // starts inside
}

}  // namespace
