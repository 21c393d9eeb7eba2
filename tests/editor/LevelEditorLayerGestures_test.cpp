// The editing gestures, driven by touch on the editor scene with the clock under the test's
// control: taps, double taps, strokes, long touches and taps on line marks.

#include <gtest/gtest.h>

#include <cmath>

#include "EditorFixture.h"

namespace {

// Dots 0 (cell 28), 1 (cell 32), 2 (cell 80); a normal line 0-1 along row 2 and a normal line 0-2
// down column 2.
tLevelText corner() {
    return {{{0, DOT_NORMAL, 28}, {1, DOT_NORMAL, 32}, {2, DOT_NORMAL, 80}},
            {{LINE_NORMAL, 0, 1, STATUS_BOTH_WAYS}, {LINE_NORMAL, 0, 2, STATUS_BOTH_WAYS}},
            {1, 0, 2}};
}

// Dot 0 (cell 84) joined to 1 (cell 80), 2 (cell 88) and 3 (cell 32); dot 3 also joined to 1.
// The line 0-3 is one-sided, so it carries a mark.
tLevelText star() {
    return {{{0, DOT_NORMAL, 84}, {1, DOT_NORMAL, 80}, {2, DOT_NORMAL, 88}, {3, DOT_NORMAL, 32}},
            {{LINE_NORMAL, 0, 1, STATUS_BOTH_WAYS},
             {LINE_NORMAL, 0, 2, STATUS_BOTH_WAYS},
             {LINE_NORMAL, 0, 3, STATUS_ONE_SIDE},
             {LINE_NORMAL, 1, 3, STATUS_BOTH_WAYS}},
            {}};
}

class GesturesTest : public EditorFixture {
protected:
    LevelEditorLayer* openWith(const tLevelText& level) {
        writeSeason(1, true, {level});
        LevelEditorLayer* layer = openEditor(1);
        // The last tap is measured from the opening; let that pass, as a player's first tap would.
        elapse(0.4);
        return layer;
    }
    static engine::Vec2 oneThird(int fromPos, int toPos) {
        const engine::Vec2 a = cell(fromPos);
        return a + (cell(toPos) - a) / 3.0f;
    }
    static const tLineData* lineBetween(int a, int b) { return editor()->getLevelData().findLineByDotIdx(a, b); }
    static engine::Label* labelOf(int idx) {
        auto it = editor()->getDotLabels().find(idx);
        return it == editor()->getDotLabels().end() ? nullptr : it->second;
    }
    static int marksOnLayer() {
        int count = 0;
        for (const auto& child : editor()->getChildren())
            if (auto* sprite = dynamic_cast<engine::Sprite*>(child.get()))
                count += sprite->getPictureName() != "dot_normal.png" ? 1 : 0;
        return count;
    }
};

TEST_F(GesturesTest, TapsAddDotsAndTurnTheirTypes) {
    writeSeason(1, true, {});
    ASSERT_NE(openEditor(1), nullptr);
    elapse(0.4);
    ASSERT_FALSE(editorItem("level_save")->isEnabled());

    // An empty cell gets a dot at once, with its number; the save item wakes up.
    tap(cell(30));
    const tDotData* dot = dotAt(30);
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot->type, DOT_NORMAL);
    ASSERT_NE(labelOf(0), nullptr);
    EXPECT_EQ(labelOf(0)->getPosition(), cell(30));
    EXPECT_TRUE(editorItem("level_save")->isEnabled());

    // That tap was no tap on a dot: a second one 0.1 s later is a single tap, answered 0.2 s later.
    elapse(0.1);
    tap(cell(30));
    elapse(0.1);
    EXPECT_EQ(dotAt(30)->type, DOT_NORMAL) << "not before the tap delay";
    elapse(0.2);
    ASSERT_NE(dotAt(30), nullptr) << "no double tap";
    EXPECT_EQ(dotAt(30)->type, DOT_WARP);

    // Further taps run through the types with their tints and back to normal.
    struct Step {
        int type;
        engine::Color3B tint;
    };
    for (const Step& step : {Step{DOT_TRIGGER_DIR, {100, 255, 100}}, Step{DOT_TRIGGER_PATH, {255, 0, 0}},
                             Step{DOT_NORMAL, {46, 215, 210}}}) {
        tap(cell(30));
        elapse(0.4);
        EXPECT_EQ(dotAt(30)->type, step.type);
        EXPECT_EQ(dotAt(30)->sprite->getColor(), step.tint);
    }
    EXPECT_EQ(editor()->getLevelData().getDots().size(), 1u);
}

TEST_F(GesturesTest, ATapIsADoubleTapUpTo299Milliseconds) {
    struct Case {
        int gapMillis;
        bool deleted;
    };
    for (const Case c : {Case{299, true}, Case{300, false}}) {
        openWith(corner());
        tap(cell(80));
        advanceClockMillis(c.gapMillis);
        tap(cell(80));
        elapse(0.4);
        EXPECT_EQ(dotAt(80) == nullptr, c.deleted) << c.gapMillis << " ms";
    }
}

TEST_F(GesturesTest, DoubleTapDeletesADotWithItsLinesAndAsksFirstBeyondTwo) {
    openWith(star());
    ASSERT_EQ(marksOnLayer(), 1);

    // Dot 3 has two lines: it goes at once, and its lines, number and mark with it.
    tap(cell(32));
    elapse(0.1);
    tap(cell(32));
    EXPECT_EQ(editorDialog(), nullptr);
    EXPECT_EQ(dotAt(32), nullptr);
    EXPECT_EQ(labelOf(3), nullptr);
    ASSERT_EQ(lines().size(), 2u);
    EXPECT_EQ(lineBetween(0, 3), nullptr);
    EXPECT_EQ(lineBetween(1, 3), nullptr);
    EXPECT_EQ(marksOnLayer(), 0);
    // The other dots keep their numbers.
    EXPECT_EQ(dotAt(88)->idx, 2);
    ASSERT_NE(labelOf(2), nullptr);

    // With dot 3 back the centre has three lines: the double tap asks, and cancel keeps it all.
    tap(cell(32));
    elapse(0.4);
    down(cell(32));
    move(cell(45));
    up(cell(84));
    elapse(0.4);
    ASSERT_EQ(editor()->getLevelData().getLineCntByDot(dotAt(84)), 3);
    tap(cell(84));
    elapse(0.1);
    tap(cell(84));
    EXPECT_NE(editorDialogText().find("Delete this dot and all of its lines?"), std::string::npos);
    pressEditorDialog(FSAlertLayer::TAG_CANCEL);
    elapse(0.4);
    EXPECT_EQ(editorDialog(), nullptr);
    ASSERT_NE(dotAt(84), nullptr);
    EXPECT_EQ(dotAt(84)->type, DOT_NORMAL) << "the first tap of the double tap is not carried out";
    EXPECT_EQ(lines().size(), 3u);

    tap(cell(84));
    elapse(0.1);
    tap(cell(84));
    clearRecords();
    pressEditorDialog(FSAlertLayer::TAG_OK);
    EXPECT_EQ(dotAt(84), nullptr);
    EXPECT_TRUE(lines().empty());
    EXPECT_EQ(effects(), std::vector<std::string>{"click.wav"});
}

TEST_F(GesturesTest, StrokesJoinDotsAndAddTheEndDot) {
    openWith(corner());

    // From dot 0 to an empty cell: a tracking line while the finger moves, then a new dot 3 and a
    // line from 0 to 3.
    down(cell(28));
    move(cell(29));
    EXPECT_TRUE(editor()->isTracking());
    EXPECT_EQ(editor()->getTrackingStartPt(), cell(28));
    EXPECT_EQ(editor()->getTrackingEndPt(), cell(29));
    move(cell(44));
    up(cell(44));
    EXPECT_FALSE(editor()->isTracking());
    ASSERT_NE(dotAt(44), nullptr);
    EXPECT_EQ(dotAt(44)->idx, 3);
    ASSERT_EQ(lines().size(), 3u);
    EXPECT_EQ(lines().back()->type, LINE_NORMAL);
    EXPECT_EQ(lines().back()->dot1, 0);
    EXPECT_EQ(lines().back()->dot2, 3);
    EXPECT_EQ(lines().back()->status, STATUS_BOTH_WAYS);

    // From dot 1 back to dot 0, already joined the other way: nothing new, the old line as it was.
    down(cell(32));
    move(cell(31));
    up(cell(28));
    ASSERT_EQ(lines().size(), 3u);
    EXPECT_EQ(lines().front()->dot1, 0);
    EXPECT_EQ(lines().front()->dot2, 1);

    // A stroke that returns to its dot, and one that ends off the grid, add nothing and tap nothing.
    down(cell(80));
    move(cell(81));
    move(cell(80));
    up(cell(80));
    down(cell(80));
    move(cell(93));
    up({470, 760});
    elapse(0.4);
    EXPECT_EQ(lines().size(), 3u);
    EXPECT_EQ(editor()->getLevelData().getDots().size(), 4u);
    EXPECT_EQ(dotAt(80)->type, DOT_NORMAL);

    // From an empty cell to a dot: no line, but a tap on the dot where it ends.
    down(cell(100));
    move(cell(101));
    up(cell(80));
    EXPECT_EQ(dotAt(100), nullptr);
    EXPECT_EQ(lines().size(), 3u);
    elapse(0.3);
    EXPECT_EQ(dotAt(80)->type, DOT_WARP);
}

TEST_F(GesturesTest, TapsOnALineRunThroughItsEightStates) {
    openWith(corner());
    // Cell 30 lies empty on the line 0-1, away from its mark: a tap there is a tap on the line.
    struct State {
        int type, status;
        const char* mark;  // nullptr: no mark
    };
    const State states[] = {{LINE_NORMAL, 1, "arrow.png"},  {LINE_DOUBLE, 0, nullptr},
                            {LINE_DOUBLE, 1, "arrow.png"},  {LINE_WARP, 0, nullptr},
                            {LINE_WARP, 1, "arrow.png"},    {LINE_DIRECTION, STATUS_FORWARD, "arrow_turn.png"},
                            {LINE_OX, STATUS_PATH_O, "path-o.png"}, {LINE_NORMAL, 0, nullptr}};
    for (const State& s : states) {
        tap(cell(30));
        elapse(0.4);
        ASSERT_EQ(lines().size(), 2u);
        const tLineData* line = lines().back();
        EXPECT_EQ(line->dot1, 0);
        EXPECT_EQ(line->dot2, 1);
        EXPECT_EQ(line->type, s.type);
        EXPECT_EQ(line->status, s.status);
        if (s.mark == nullptr) {
            EXPECT_EQ(line->sprite, nullptr) << s.type << "/" << s.status;
        } else {
            ASSERT_NE(line->sprite, nullptr) << s.type << "/" << s.status;
            EXPECT_EQ(line->sprite->getPictureName(), s.mark);
            EXPECT_EQ(line->sprite->getPosition(), oneThird(28, 32));
        }
        EXPECT_EQ(marksOnLayer(), s.mark == nullptr ? 0 : 1) << "the old mark went with the old line";
    }
    EXPECT_EQ(dotAt(30), nullptr);
    EXPECT_EQ(lines().front()->dot2, 2) << "the line that went round stands last";

    // A double tap on a line deletes it without a question.
    tap(cell(54));
    elapse(0.1);
    tap(cell(54));
    EXPECT_EQ(editorDialog(), nullptr);
    ASSERT_EQ(lines().size(), 1u);
    EXPECT_EQ(lines().front()->dot2, 1);
    elapse(0.4);
    EXPECT_EQ(lines().size(), 1u);
}

TEST_F(GesturesTest, TapsOnMarksTurnArrowsDirectionsAndOX) {
    // A one-side line 3 -> 5 along row 2, a direction line 0 -> 1 and an O line 2 -> 4 along row 0.
    openWith({{{0, DOT_NORMAL, 2}, {1, DOT_NORMAL, 4}, {2, DOT_TRIGGER_PATH, 6}, {4, DOT_NORMAL, 10},
               {3, DOT_NORMAL, 28}, {5, DOT_NORMAL, 32}},
              {{LINE_NORMAL, 3, 5, STATUS_ONE_SIDE},
               {LINE_DIRECTION, 0, 1, STATUS_FORWARD},
               {LINE_OX, 2, 4, STATUS_PATH_O}},
              {}});
    const tLineData* oneSide = lines()[0];
    const tLineData* direction = lines()[1];
    const tLineData* ox = lines()[2];

    tap(oneThird(28, 32));
    EXPECT_EQ(oneSide->dot1, 5);
    EXPECT_EQ(oneSide->dot2, 3);
    EXPECT_EQ(oneSide->status, STATUS_ONE_SIDE);
    ASSERT_NE(oneSide->sprite, nullptr);
    EXPECT_EQ(oneSide->sprite->getPosition(), oneThird(32, 28));
    EXPECT_FLOAT_EQ(oneSide->sprite->getRotation(), 180.0f);

    // The direction flips at once; its arrow turns half round over 0.2 s; the ends stay.
    elapse(0.4);
    tap(oneThird(2, 4));
    EXPECT_EQ(direction->status, STATUS_BACKWARD);
    EXPECT_EQ(direction->dot1, 0);
    elapse(0.3);
    EXPECT_FLOAT_EQ(direction->sprite->getRotation(), 180.0f);
    tap(oneThird(2, 4));
    EXPECT_EQ(direction->status, STATUS_FORWARD);
    elapse(0.3);
    EXPECT_NEAR(std::fmod(direction->sprite->getRotation(), 360.0f), 0.0f, 1e-3);

    elapse(0.4);
    tap(oneThird(6, 10));
    EXPECT_EQ(ox->status, STATUS_PATH_X);
    EXPECT_EQ(ox->sprite->getPictureName(), "path-x.png");
    tap(oneThird(6, 10));
    EXPECT_EQ(ox->status, STATUS_PATH_O);
    EXPECT_EQ(ox->sprite->getPictureName(), "path-o.png");

    // None of these taps was a tap on a line or added a dot.
    elapse(0.4);
    EXPECT_EQ(lines().size(), 3u);
    EXPECT_EQ(editor()->getLevelData().getDots().size(), 6u);
}

// A late frame (the moves queued while the game was busy, handled half a second on) keeps the
// gesture the finger made: the times are those of the events, not of their handling. A quick drag
// from a dot to an empty cell draws a line; a finger that truly rested longer drags the dot.
TEST_F(GesturesTest, ALateFrameKeepsAQuickDragAQuickDrag) {
    using Phase = engine::SceneRunner::TouchPhase;
    const engine::Vec2 nudge{3, 0};
    struct Case {
        const char* name;
        int restMillis;  // between the finger going down and its first move on the starting cell
        bool dotMoves;
    };
    for (const Case c : {Case{"quick drag", 30, false}, Case{"rested first", 500, true}}) {
        SCOPED_TRACE(c.name);
        openWith(corner());
        runner().queueTouch(Phase::Began, cell(28));
        runner().frame(FRAME);  // the finger going down is handled at once
        advanceClockMillis(c.restMillis);
        runner().queueTouch(Phase::Moved, cell(28) + nudge);
        advanceClockMillis(30);
        runner().queueTouch(Phase::Moved, cell(58));
        advanceClockMillis(30);
        runner().queueTouch(Phase::Ended, cell(58));
        advanceClockMillis(600);  // the frame that handles them comes late
        runner().frame(FRAME);
        elapse(0.4);
        if (c.dotMoves) {
            EXPECT_EQ(dotAt(28), nullptr);
            ASSERT_NE(dotAt(58), nullptr);
            EXPECT_EQ(dotAt(58)->idx, 0);
        } else {
            ASSERT_NE(dotAt(28), nullptr) << "the dot stays";
            ASSERT_NE(dotAt(58), nullptr) << "a dot is added where the line ends";
            EXPECT_NE(lineBetween(dotAt(28)->idx, dotAt(58)->idx), nullptr);
        }
    }
}

TEST_F(GesturesTest, ALongTouchDragsADotToAFreeCell) {
    openWith({{{0, DOT_NORMAL, 28}, {1, DOT_NORMAL, 32}, {2, DOT_NORMAL, 80}},
              {{LINE_NORMAL, 0, 1, STATUS_ONE_SIDE}, {LINE_NORMAL, 2, 0, STATUS_BOTH_WAYS}},
              {}});
    const engine::Vec2 nudge{3, 0};

    // It starts with a move over the starting cell later than 449 ms after the touch began.
    down(cell(28));
    advanceClockMillis(449);
    move(cell(28) + nudge);
    EXPECT_EQ(countHostCalls("playVibrate"), 0);
    advanceClockMillis(1);
    move(cell(28) + nudge);
    EXPECT_EQ(countHostCalls("playVibrate"), 1);

    // The dot and its number follow the finger and land on the free cell.
    move(cell(58) + nudge);
    EXPECT_EQ(dotAt(28)->sprite->getPosition(), cell(58) + nudge);
    EXPECT_EQ(labelOf(0)->getPosition(), cell(58) + nudge);
    up(cell(58));
    EXPECT_EQ(countHostCalls("playVibrate"), 2);
    EXPECT_EQ(dotAt(28), nullptr);
    const tDotData* moved = dotAt(58);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->idx, 0);
    EXPECT_EQ(moved->sprite->getPosition(), cell(58));
    EXPECT_EQ(moved->sprite->getTag(), 58);
    EXPECT_EQ(labelOf(0)->getPosition(), cell(58));
    EXPECT_EQ(lines()[0]->sprite->getPosition(), oneThird(58, 32)) << "the mark is placed anew";
    EXPECT_EQ(lines().size(), 2u);
    elapse(0.4);
    EXPECT_EQ(dotAt(58)->type, DOT_NORMAL) << "a long touch is no tap";
}

TEST_F(GesturesTest, ADotDroppedWhereItCannotGoReturnsHome) {
    struct Drop {
        const char* where;
        engine::Vec2 point;
    };
    for (const Drop& drop : {Drop{"on another dot", cell(32)}, Drop{"on its own cell", cell(28)},
                             Drop{"off the grid", {470, 760}}}) {
        openWith(corner());
        down(cell(28));
        elapse(0.5);
        move(cell(28) + engine::Vec2{2, 0});
        move(drop.point + engine::Vec2{1, 1});
        up(drop.point);
        ASSERT_NE(dotAt(28), nullptr) << drop.where;
        EXPECT_EQ(dotAt(28)->sprite->getPosition(), cell(28)) << drop.where;
        EXPECT_EQ(labelOf(0)->getPosition(), cell(28)) << drop.where;
        EXPECT_EQ(dotAt(32)->idx, 1) << drop.where;
        EXPECT_EQ(editor()->getLevelData().getDots().size(), 3u) << drop.where;
    }
}

TEST_F(GesturesTest, AFingerHeldStillIsATap) {
    openWith(corner());
    down(cell(28));
    elapse(2.0);
    up(cell(28));
    EXPECT_EQ(countHostCalls("playVibrate"), 0);
    elapse(0.3);
    EXPECT_EQ(dotAt(28)->type, DOT_WARP);
}

}  // namespace
