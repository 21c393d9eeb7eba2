/*
 * Plays strokes through StrokeState and checks what each move reports and what it leaves behind in
 * the level. A stroke opens with begin, grows through moveTo, and is ended by stop or taken back
 * with undo. StrokeState works directly on the LevelData it is given, so the tests read states and
 * pass counts there, and strokes on the same level see each other's changes. Small levels show
 * single rules; a mixed level then serves for a full solution and for a search that relies on
 * undo.
 */
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <set>
#include <vector>

#include "engine/Sprite.h"
#include "support/LevelBuilder.h"
#include "rules/StrokeState.h"

namespace {

tDotData* dot(const LevelData& level, int idx) { return level.findDotByIdx(idx); }

// Begins on the first dot and moves through the others, each move expected to be accepted.
std::vector<tStrokeStep> drawStroke(StrokeState& stroke, std::initializer_list<int> dots) {
    // Holds one step per move, so four dots give three entries. The list of dots must not be
    // empty, as its first one is read unchecked.
    std::vector<tStrokeStep> steps;
    auto it = dots.begin();
    // EXPECT is used because the ASSERT macros of gtest need a function that returns void. A
    // failure is reported and the remaining moves are still tried.
    EXPECT_TRUE(stroke.begin(dot(stroke.level(), *it)));
    for (++it; it != dots.end(); ++it) {
        steps.push_back(stroke.moveTo(dot(stroke.level(), *it)));
        EXPECT_EQ(steps.back().outcome, STEP_ACCEPTED) << "move to dot " << *it;
    }
    return steps;
}

// True for the last step only.
std::vector<bool> completions(const std::vector<tStrokeStep>& steps) {
    std::vector<bool> out;
    for (const auto& step : steps) out.push_back(step.completed);
    return out;
}

TEST(StrokeStateExamples, NormalAndDoubleLineClearOnTheFourthDot) {
    for (auto order : {std::initializer_list<int>{0, 1, 2, 1}, std::initializer_list<int>{1, 2, 1, 0}}) {
        LevelData level;
        buildLevel(level, {{0, DOT_NORMAL, 0}, {1, DOT_NORMAL, 2}, {2, DOT_NORMAL, 4}},
                   {{LINE_NORMAL, 0, 1, STATUS_BOTH_WAYS}, {LINE_DOUBLE, 1, 2, STATUS_BOTH_WAYS}});
        // The double line counts twice, so 1 + 2 = 3 passes are needed and the stroke must
        // complete on its third move, from whichever dot it starts.
        ASSERT_EQ(level.getEdgeCnt(), 3);
        StrokeState stroke(level);
        auto steps = drawStroke(stroke, order);
        EXPECT_EQ(completions(steps), (std::vector<bool>{false, false, true}));
        EXPECT_EQ(stroke.path(), std::vector<int>(order));
        EXPECT_TRUE(stroke.isComplete());
    }
}

TEST(StrokeStateExamples, WarpGoesOnFromThePartnerWhichIsNotInThePath) {
    LevelData level;
    buildLevel(level, {{0, DOT_NORMAL, 0}, {1, DOT_WARP, 2}, {2, DOT_WARP, 4}, {3, DOT_NORMAL, 6}},
               {{LINE_WARP, 1, 2, STATUS_BOTH_WAYS},
                {LINE_NORMAL, 0, 1, STATUS_BOTH_WAYS},
                {LINE_NORMAL, 2, 3, STATUS_BOTH_WAYS}});
    // The warp line adds nothing to the count, so the two normal lines are what must be drawn.
    ASSERT_EQ(level.getEdgeCnt(), 2);
    StrokeState stroke(level);
    ASSERT_TRUE(stroke.begin(dot(level, 0)));

    tStrokeStep toWarp = stroke.moveTo(dot(level, 1));
    ASSERT_EQ(toWarp.outcome, STEP_ACCEPTED);
    EXPECT_EQ(toWarp.effect.warpPartner, dot(level, 2));
    EXPECT_EQ(stroke.current(), dot(level, 2));
    EXPECT_FALSE(toWarp.completed);

    tStrokeStep last = stroke.moveTo(dot(level, 3));
    ASSERT_EQ(last.outcome, STEP_ACCEPTED);
    EXPECT_TRUE(last.completed);
    EXPECT_EQ(stroke.path(), (std::vector<int>{0, 1, 3}));
}

TEST(StrokeStateExamples, GreenDotTurnsItsDirectionLineOnArrival) {
    LevelData level;
    buildLevel(level, {{0, DOT_NORMAL, 0}, {1, DOT_TRIGGER_DIR, 2}, {2, DOT_NORMAL, 4}},
               {{LINE_NORMAL, 0, 1, STATUS_BOTH_WAYS}, {LINE_DIRECTION, 1, 2, STATUS_BACKWARD}});
    ASSERT_EQ(level.getEdgeCnt(), 2);

    // Both strokes share one level. This one is refused its move and leaves the line backward,
    // which is the state the second stroke needs to start from.
    StrokeState fromGreen(level);
    ASSERT_TRUE(fromGreen.begin(dot(level, 1)));
    EXPECT_EQ(fromGreen.moveTo(dot(level, 2)).outcome, STEP_REFUSED);
    EXPECT_EQ(level.getLines()[1]->status, STATUS_BACKWARD);  // the start dot flips nothing

    StrokeState stroke(level);
    ASSERT_TRUE(stroke.begin(dot(level, 0)));
    tStrokeStep arrival = stroke.moveTo(dot(level, 1));
    ASSERT_EQ(arrival.outcome, STEP_ACCEPTED);
    ASSERT_EQ(arrival.flipped.size(), 1u);
    EXPECT_EQ(arrival.flipped[0].line, level.getLines()[1]);
    EXPECT_EQ(arrival.flipped[0].oldStatus, STATUS_BACKWARD);
    EXPECT_EQ(level.getLines()[1]->status, STATUS_FORWARD);
    EXPECT_TRUE(stroke.moveTo(dot(level, 2)).completed);
}

TEST(StrokeStateExamples, RedDotSwapsOpenAndClosedPathsOnArrival) {
    LevelData level;
    buildLevel(level, {{0, DOT_TRIGGER_PATH, 0}, {1, DOT_NORMAL, 2}, {2, DOT_NORMAL, 4}, {3, DOT_NORMAL, 6}},
               {{LINE_OX, 0, 1, STATUS_PATH_O},
                {LINE_OX, 0, 2, STATUS_PATH_X},
                {LINE_NORMAL, 3, 0, STATUS_BOTH_WAYS},
                {LINE_NORMAL, 1, 2, STATUS_BOTH_WAYS}});
    // Four lines give a count of 3, because the O/X pair adds one: drawing its open path uses up
    // the closed one.
    ASSERT_EQ(level.getEdgeCnt(), 3);
    tLineData* to1 = level.getLines()[0];
    tLineData* to2 = level.getLines()[1];

    StrokeState stroke(level);
    ASSERT_TRUE(stroke.begin(dot(level, 3)));
    tStrokeStep arrival = stroke.moveTo(dot(level, 0));
    ASSERT_EQ(arrival.outcome, STEP_ACCEPTED);
    EXPECT_EQ(arrival.effect.swappedO, to1);
    EXPECT_EQ(arrival.effect.swappedX, to2);
    EXPECT_EQ(to1->status, STATUS_PATH_X);
    EXPECT_EQ(to2->status, STATUS_PATH_O);

    // After the swap 0-2 is the open path. Taking it also puts a pass on 0-1, yet this counts as
    // one move, so the move from 2 to 1 is the third and completes the stroke.
    tStrokeStep open = stroke.moveTo(dot(level, 2));
    ASSERT_EQ(open.outcome, STEP_ACCEPTED);
    EXPECT_EQ(open.closedLine, to1);
    EXPECT_EQ(to1->drawCnt, 1);
    EXPECT_TRUE(stroke.moveTo(dot(level, 1)).completed);
    EXPECT_EQ(stroke.path(), (std::vector<int>{3, 0, 2, 1}));
}

TEST(StrokeState, StartOnASpecialDotTriggersNothing) {
    LevelData level;
    buildLevel(level,
               {{0, DOT_WARP, 0}, {1, DOT_WARP, 2}, {2, DOT_TRIGGER_DIR, 4}, {3, DOT_TRIGGER_PATH, 6},
                {4, DOT_NORMAL, 8}, {5, DOT_NORMAL, 10}},
               {{LINE_WARP, 0, 1, STATUS_BOTH_WAYS},
                {LINE_DIRECTION, 2, 4, STATUS_FORWARD},
                {LINE_OX, 3, 4, STATUS_PATH_O},
                {LINE_OX, 3, 5, STATUS_PATH_X}});
    // Each start needs a new StrokeState, as begin refuses while a stroke is being drawn. The
    // level is shared, so a line state changed by one of the starts would show in the checks after
    // the loop.
    for (int start : {0, 2, 3}) {
        StrokeState stroke(level);
        ASSERT_TRUE(stroke.begin(dot(level, start)));
        EXPECT_EQ(stroke.current(), dot(level, start));
        EXPECT_EQ(stroke.path(), std::vector<int>{start});
    }
    EXPECT_EQ(level.getLines()[1]->status, STATUS_FORWARD);
    EXPECT_EQ(level.getLines()[2]->status, STATUS_PATH_O);
    EXPECT_EQ(level.getLines()[3]->status, STATUS_PATH_X);
}

// The play scene tells a move to an unreachable dot (which can lose a master-mode game when the
// finger lifts) from a move that only the line's rules refuse (which never loses), and shows a
// refusal both for those and for a move along a used-up line.
TEST(StrokeState, UnreachableAndRefusedMovesAreToldApartAndChangeNothing) {
    LevelData level;
    buildLevel(level, {{0, DOT_NORMAL, 0}, {1, DOT_NORMAL, 2}, {2, DOT_NORMAL, 4}, {3, DOT_NORMAL, 6}},
               {{LINE_NORMAL, 0, 1, STATUS_ONE_SIDE}, {LINE_NORMAL, 1, 2, STATUS_BOTH_WAYS}});
    StrokeState stroke(level);
    EXPECT_EQ(stroke.moveTo(dot(level, 1)).outcome, STEP_UNREACHABLE);  // no stroke yet
    ASSERT_TRUE(stroke.begin(dot(level, 1)));
    EXPECT_FALSE(stroke.begin(dot(level, 0)));  // a second touch never starts a new stroke

    struct Case {
        int target;
        StepOutcome outcome;
    };
    // Refused means that a line with a pass left joins the dots but its arrow forbids the move.
    // Unreachable means that no line joins them or that there is no target dot.
    const Case cases[] = {
        {0, STEP_REFUSED},      // against the arrow
        {1, STEP_UNREACHABLE},  // the current dot
        {3, STEP_UNREACHABLE},  // no joining line
        {-1, STEP_UNREACHABLE}, // empty space
    };
    for (const Case& c : cases) {
        tStrokeStep step = stroke.moveTo(c.target < 0 ? nullptr : dot(level, c.target));
        EXPECT_EQ(step.outcome, c.outcome) << "target " << c.target;
        EXPECT_EQ(stroke.current(), dot(level, 1));
        EXPECT_EQ(stroke.path(), std::vector<int>{1});
        EXPECT_EQ(level.getLines()[0]->drawCnt, 0);
    }

    ASSERT_EQ(stroke.moveTo(dot(level, 2)).outcome, STEP_ACCEPTED);
    // Back along the line just used up: refused like a move against an arrow, and not taken.
    EXPECT_EQ(stroke.moveTo(dot(level, 1)).outcome, STEP_USED_UP);
    EXPECT_TRUE(StrokeState::isRefusal(STEP_USED_UP));
    EXPECT_EQ(stroke.path(), (std::vector<int>{1, 2}));
    EXPECT_EQ(level.getLines()[1]->drawCnt, 1);
}

TEST(StrokeState, StopKeepsThePathAndBeginStartsAfresh) {
    LevelData level;
    buildLevel(level, {{0, DOT_NORMAL, 0}, {1, DOT_NORMAL, 2}}, {{LINE_DOUBLE, 0, 1, STATUS_BOTH_WAYS}});
    StrokeState stroke(level);
    drawStroke(stroke, {0, 1});
    stroke.stop();
    EXPECT_FALSE(stroke.isDrawing());
    EXPECT_EQ(stroke.path(), (std::vector<int>{0, 1}));
    // The double line still has a pass left, so it is the stopped stroke and not the line that
    // makes dot 0 unreachable.
    EXPECT_EQ(stroke.moveTo(dot(level, 0)).outcome, STEP_UNREACHABLE);

    ASSERT_TRUE(stroke.begin(dot(level, 1)));
    EXPECT_EQ(stroke.path(), std::vector<int>{1});
    EXPECT_EQ(level.getLines()[0]->drawCnt, 1);  // lines stay until they are restored
}

// A built-in level using every special rule at once: X line 0-1 and O line 0-2 of red dot 0,
// green dot 3 with its direction line 3-1, a double line and a one-side line.
void buildMixedLevel(LevelData& level) {
    // Passes needed: one for the O/X pair, three for the normal lines, two for the double line and
    // one for the direction line, 7 in total.
    buildLevel(level,
               {{0, DOT_TRIGGER_PATH, 10}, {1, DOT_NORMAL, 22}, {2, DOT_NORMAL, 26}, {3, DOT_TRIGGER_DIR, 38},
                {4, DOT_NORMAL, 52}},
               {{LINE_OX, 0, 1, STATUS_PATH_X},
                {LINE_OX, 0, 2, STATUS_PATH_O},
                {LINE_NORMAL, 0, 3, STATUS_BOTH_WAYS},
                {LINE_DOUBLE, 1, 2, STATUS_BOTH_WAYS},
                {LINE_DIRECTION, 3, 1, STATUS_FORWARD},
                {LINE_NORMAL, 2, 3, STATUS_BOTH_WAYS},
                {LINE_NORMAL, 4, 3, STATUS_ONE_SIDE}});
    level.getSolution() = {4, 3, 0, 1, 3, 2, 1, 2};
}

// Captures the line fields that an undo must bring back. The defaulted operator compares them one
// by one, sprites by pointer, so a mark left on the wrong line is a difference even when state and
// count are right.
struct tLineSnapshot {
    int status;
    int drawCnt;
    engine::Sprite* sprite;
    bool operator==(const tLineSnapshot&) const = default;
};

std::vector<tLineSnapshot> snapshot(const LevelData& level) {
    std::vector<tLineSnapshot> out;
    for (const tLineData* line : level.getLines()) out.push_back({line->status, line->drawCnt, line->sprite});
    return out;
}

TEST(StrokeState, StoredSolutionOfAMixedLevelClears) {
    LevelData level;
    buildMixedLevel(level);
    ASSERT_EQ(level.getEdgeCnt(), 7);
    StrokeState stroke(level);
    auto steps = drawStroke(stroke, {4, 3, 0, 1, 3, 2, 1, 2});
    EXPECT_EQ(completions(steps), (std::vector<bool>{false, false, false, false, false, false, true}));
    EXPECT_EQ(stroke.path(), level.getSolution());
}

// Depth-first search over every stroke with moves and undos, as a level solver drives it: every
// undo must restore the lines exactly (pass counts, flipped directions, swapped O/X states and
// their marks), and each complete stroke found must replay from a fresh level.
TEST(StrokeState, UndoRestoresEveryChangeSoAllStrokesCanBeEnumerated) {
    LevelData level;
    buildMixedLevel(level);
    std::vector<std::shared_ptr<engine::Sprite>> marks;
    for (tLineData* line : level.getLines()) {
        // Each line gets a sprite of its own so that a mark left swapped shows in the snapshots.
        // The vector keeps the sprites alive, as the lines take plain pointers.
        marks.push_back(engine::Sprite::create());
        line->sprite = marks.back().get();
    }
    const auto initial = snapshot(level);

    std::set<std::vector<int>> complete;
    StrokeState stroke(level);
    // A std::function lets the lambda call itself. The recursion ends because each accepted move
    // uses up a pass and the level has a limited number. A failed ASSERT in here leaves just the
    // current call.
    std::function<void()> explore = [&] {
        if (stroke.isComplete()) {
            complete.insert(stroke.path());
            // The last move is not taken back here; the call that made it does so.
            return;
        }
        for (const auto& [pos, next] : level.getDots()) {
            const auto before = snapshot(level);
            tDotData* current = stroke.current();
            tStrokeStep step = stroke.moveTo(next);
            if (step.outcome != STEP_ACCEPTED) {
                ASSERT_EQ(snapshot(level), before);
                continue;
            }
            explore();
            // One undo takes back one accepted move together with the flips or swap it caused.
            // Otherwise the next dot in the loop would be tried from a wrong state.
            ASSERT_TRUE(stroke.undo());
            ASSERT_EQ(snapshot(level), before);
            ASSERT_EQ(stroke.current(), current);
        }
    };
    for (const auto& [pos, start] : level.getDots()) {
        ASSERT_TRUE(stroke.begin(start));
        explore();
        // The search has taken back its own moves, so this undo removes the start dot and ends the
        // stroke, which lets begin accept the next start.
        ASSERT_TRUE(stroke.undo());
        EXPECT_FALSE(stroke.isDrawing());
        EXPECT_TRUE(stroke.path().empty());
    }
    EXPECT_FALSE(stroke.undo());
    EXPECT_EQ(snapshot(level), initial);
    EXPECT_TRUE(complete.count(level.getSolution()));

    for (const auto& path : complete) {
        // Each path gets a new level, because a replay draws its lines and does not undo them.
        LevelData fresh;
        buildMixedLevel(fresh);
        StrokeState replay(fresh);
        ASSERT_TRUE(replay.begin(fresh.findDotByIdx(path[0])));
        for (size_t i = 1; i < path.size(); ++i)
            ASSERT_EQ(replay.moveTo(fresh.findDotByIdx(path[i])).outcome, STEP_ACCEPTED);
        EXPECT_TRUE(replay.isComplete());
    }
}

}  // namespace
