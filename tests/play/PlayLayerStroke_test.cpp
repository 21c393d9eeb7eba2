// The stroke drawn by touch: hit tests, line rules, dot effects with their animations, the
// completion test and the master-mode loss.

#include <gtest/gtest.h>

#include "level/BoardStyle.h"
#include "Levels.h"
#include "engine/Touch.h"

namespace {

using Path = std::vector<int>;

class StrokeTest : public PlayFixture {
protected:
    PlayLayer* openNormal(const tLevelText& level) {
        writeSeason(1, false, {level, level});
        return open(MODE_NORMAL, 1, 1);
    }
    static bool cleared() { return play()->getChildByTag(PlayLayer::TAG_OVERLAY_PICTURE) != nullptr; }
    static const tLineData* line(int index) { return play()->getLevelData().getLines()[index]; }
};

TEST_F(StrokeTest, WorkedExamplesClearWithTheirPaths) {
    struct Case {
        const char* name;
        tLevelText level;
        std::vector<int> cells;  // where the finger goes
        Path path;
    };
    const Case cases[] = {
        {"normal and double", levels::normalAndDouble(), {28, 30, 32, 30}, {0, 1, 2, 1}},
        {"normal and double from the middle", levels::normalAndDouble(), {30, 32, 30, 28}, {1, 2, 1, 0}},
        {"two-way warp", levels::twoWayWarp(), {28, 30, 34}, {0, 1, 3}},
        {"green flip", levels::greenFlip(), {28, 30, 32}, {0, 1, 2}},
        {"red swap", levels::redSwap(), {84, 32, 60, 56}, {3, 0, 2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayLayer* layer = openNormal(c.level);
        ASSERT_NE(layer, nullptr);
        // All but the last step leave the level open.
        down(cell(c.cells.front()));
        for (size_t i = 1; i + 1 < c.cells.size(); ++i) move(cell(c.cells[i]));
        EXPECT_FALSE(cleared());
        move(cell(c.cells.back()));
        EXPECT_TRUE(cleared());
        EXPECT_EQ(layer->getUserSolvs(), c.path);
        EXPECT_EQ(layer->getCurrDot(), nullptr);
        up(cell(c.cells.back()));
    }
}

TEST_F(StrokeTest, HitBoxesAreStrictAndTheLowerCellWinsWhereTheyOverlap) {
    PlayLayer* layer = openNormal(levels::normalAndDouble());
    const engine::Vec2 centre = cell(28);
    // With a screen scale of 1 the box is 26 units wide.
    EXPECT_NE(layer->getSelectedFirstDot({centre.x + 12.9f, centre.y - 12.9f}), nullptr);
    EXPECT_EQ(layer->getSelectedFirstDot({centre.x + 13.0f, centre.y}), nullptr);
    EXPECT_EQ(layer->getSelectedFirstDot({centre.x, centre.y - 13.0f}), nullptr);

    // At scale 3 the boxes (78 units) of dots two columns apart overlap between them.
    MyGame::computeScaleFactors(1.0f, {1440.0f, 2400.0f});
    const engine::Vec2 between{(cell(28).x + cell(30).x) / 2.0f, centre.y};
    ASSERT_NE(layer->getSelectedFirstDot(between), nullptr);
    EXPECT_EQ(layer->getSelectedFirstDot(between)->pos, 28);
    // The stroke sees the same: the touch between them starts on the lower cell.
    down(between);
    up(between);
    EXPECT_EQ(layer->getUserSolvs(), (Path{0}));
}

TEST_F(StrokeTest, StartingAStrokeMarksItAndTriggersNoEffect) {
    PlayLayer* layer = openNormal(levels::greenFlip());
    tap(cell(30));  // the green dot
    ASSERT_NE(layer->getCurrDot(), nullptr);
    EXPECT_EQ(layer->getCurrDot()->idx, 1);
    EXPECT_EQ(line(1)->status, STATUS_BACKWARD);
    EXPECT_TRUE(layer->isTracking());
    EXPECT_EQ(layer->getTrackingStartPt(), cell(30));
    // The dot pulses, clicks and vibrates when vibration is on.
    EXPECT_EQ(effects(), std::vector<std::string>{"click.wav"});
    EXPECT_EQ(hostCalls(), std::vector<std::string>{"playVibrate"});
    // From the green dot itself the backward direction line is refused.
    down(cell(32));
    up(cell(32));
    EXPECT_EQ(layer->getUserSolvs(), (Path{1}));
}

TEST_F(StrokeTest, TheStrokeWaitsAcrossLiftedFingersAndNewTouchesContinueIt) {
    PlayLayer* layer = openNormal(levels::triangle());
    tap(cell(28));
    tap(cell(80));  // not a start: continues 0 -> 2
    EXPECT_EQ(layer->getUserSolvs(), (Path{0, 2}));
    down({5.0f, 5.0f});  // nowhere: nothing but the marker and the tracking end
    EXPECT_EQ(layer->getTrackingEndPt(), (engine::Vec2{5.0f, 5.0f}));
    up({5.0f, 5.0f});  // which go back to the waiting dot on lift
    EXPECT_EQ(layer->getUserSolvs(), (Path{0, 2}));
    EXPECT_EQ(layer->getTrackingEndPt(), cell(80));
    EXPECT_EQ(layer->getTrackingStartPt(), cell(80));
    // Back to the dot just left: its line is used up.
    tap(cell(28));
    EXPECT_EQ(layer->getUserSolvs(), (Path{0, 2}));
    tap(cell(32));
    tap(cell(28));
    EXPECT_TRUE(cleared());
}

TEST_F(StrokeTest, OneSideLinesOnlyAlongTheirArrow) {
    // A one-side normal line 0->1 and a one-side double line 1->2 closed by normal lines.
    const tLevelText level{{{0, DOT_NORMAL, 28}, {1, DOT_NORMAL, 30}, {2, DOT_NORMAL, 32}, {3, DOT_NORMAL, 80}},
                           {{LINE_NORMAL, 0, 1, STATUS_ONE_SIDE},
                            {LINE_DOUBLE, 1, 2, STATUS_ONE_SIDE},
                            {LINE_NORMAL, 2, 3, STATUS_BOTH_WAYS},
                            {LINE_NORMAL, 3, 1, STATUS_BOTH_WAYS}},
                           {}};
    PlayLayer* layer = openNormal(level);
    // From dot2 of the one-side normal line: refused.
    stroke({30, 28});
    EXPECT_EQ(layer->getUserSolvs(), (Path{1}));
    // The double line from its dot2 is refused too, even with passes left.
    layer->resetLevel();
    stroke({32, 30});
    EXPECT_EQ(layer->getUserSolvs(), (Path{2}));
    // Along the arrows: 0->1, 1->2, round through 3, and 1->2 a second time.
    layer->resetLevel();
    stroke({28, 30, 32, 80, 30});
    EXPECT_EQ(line(1)->drawCnt, 1);
    tap(cell(32));
    EXPECT_EQ(line(1)->drawCnt, 2);
    EXPECT_TRUE(cleared());
    EXPECT_EQ(layer->getUserSolvs(), (Path{0, 1, 2, 3, 1, 2}));
}

TEST_F(StrokeTest, AReachedGreenDotTurnsItsUndrawnArrowsAndAResetTurnsThemBack) {
    PlayLayer* layer = openNormal(levels::greenFlip());
    engine::Sprite* arrow = line(1)->sprite;
    ASSERT_NE(arrow, nullptr);
    const float before = arrow->getRotation();
    stroke({28, 30});
    EXPECT_EQ(line(1)->status, STATUS_FORWARD);
    wait(0.3);
    EXPECT_NEAR(arrow->getRotation(), before + 180.0f, 0.01f);

    layer->resetLevel();
    EXPECT_EQ(line(1)->status, STATUS_BACKWARD);
    ASSERT_NE(line(1)->sprite, nullptr);
    EXPECT_NEAR(line(1)->sprite->getRotation(), before, 0.01f);
    EXPECT_EQ(line(0)->drawCnt, 0);
}

TEST_F(StrokeTest, AReachedRedDotSwapsItsMarksOnceAndDrawingTheOLineClosesTheX) {
    PlayLayer* layer = openNormal(levels::redSwap());
    engine::Sprite* oMark = line(0)->sprite;
    engine::Sprite* xMark = line(1)->sprite;
    ASSERT_NE(oMark, nullptr);
    ASSERT_NE(xMark, nullptr);
    EXPECT_EQ(oMark->getPictureName(), "path-o.png");
    const engine::Vec2 oPlace = oMark->getPosition();
    const engine::Vec2 xPlace = xMark->getPosition();

    stroke({84, 32});
    EXPECT_EQ(line(0)->status, STATUS_PATH_X);
    EXPECT_EQ(line(1)->status, STATUS_PATH_O);
    // Each line keeps the mark of its new state; the marks travel to each other's place.
    EXPECT_EQ(line(1)->sprite, oMark);
    EXPECT_EQ(line(0)->sprite, xMark);
    wait(0.6);
    EXPECT_NEAR(oMark->getPosition().x, xPlace.x, 0.01f);
    EXPECT_NEAR(oMark->getPosition().y, xPlace.y, 0.01f);
    EXPECT_NEAR(xMark->getPosition().x, oPlace.x, 0.01f);
    EXPECT_NEAR(xMark->getRotation(), MyGame::getAngle(cell(32), cell(56)), 0.01f);
    EXPECT_NEAR(oMark->getRotation(), MyGame::getAngle(cell(32), cell(60)), 0.01f);

    // The now-open 0-2 line: drawing it uses up the closed 0-1 line, which is then not drawn.
    tap(cell(60));
    EXPECT_EQ(line(1)->drawCnt, 1);
    EXPECT_EQ(line(0)->drawCnt, 1);
    mRenderer->clear();
    runner().drawFrame();
    const engine::Color4F grey{0.6f, 0.6f, 0.6f, 1.0f};
    const engine::Color4F blue = BoardStyle::usedUpLineColor();
    int blueLines = 0;
    for (const auto& polygon : mRenderer->polygons()) {
        EXPECT_FALSE(polygon.color == grey) << "the closed X line is still drawn";
        if (polygon.color == blue) ++blueLines;
    }
    EXPECT_EQ(blueLines, 2);  // 3-0 and the drawn O line

    // Back at the red dot later, nothing swaps any more.
    layer->resetLevel();
    const tLevelText twice{{{0, DOT_TRIGGER_PATH, 32}, {1, DOT_NORMAL, 56}, {2, DOT_NORMAL, 60}, {3, DOT_NORMAL, 84}},
                           {{LINE_OX, 0, 1, STATUS_PATH_O},
                            {LINE_OX, 0, 2, STATUS_PATH_X},
                            {LINE_NORMAL, 3, 0, STATUS_BOTH_WAYS},
                            {LINE_NORMAL, 1, 3, STATUS_BOTH_WAYS}},
                           {}};
    layer = openNormal(twice);
    stroke({32, 56, 84, 32});  // O line drawn from the red dot, then back to it
    EXPECT_EQ(line(0)->status, STATUS_PATH_O);
    EXPECT_EQ(line(1)->status, STATUS_PATH_X);
    EXPECT_TRUE(cleared());  // the X line counted as used, so three passes were enough
}

TEST_F(StrokeTest, AOneWayWarpWorksOnlyFromItsFirstDot) {
    // Reached at its dot2 end, the one-way warp does not move the stroke.
    tLevelText level = levels::twoWayWarp(STATUS_ONE_SIDE);
    level.lines[1] = {LINE_WARP, 2, 1, STATUS_ONE_SIDE};
    PlayLayer* layer = openNormal(level);
    stroke({28, 30});
    ASSERT_NE(layer->getCurrDot(), nullptr);
    EXPECT_EQ(layer->getCurrDot()->idx, 1);
    EXPECT_EQ(layer->getTrackingStartPt(), cell(30));

    // From its dot1 end it warps, and the partner is not in the path.
    layer = openNormal(levels::twoWayWarp(STATUS_ONE_SIDE));
    stroke({28, 30});
    ASSERT_NE(layer->getCurrDot(), nullptr);
    EXPECT_EQ(layer->getCurrDot()->idx, 2);
    EXPECT_EQ(layer->getTrackingStartPt(), cell(32));
    EXPECT_EQ(layer->getUserSolvs(), (Path{0, 1}));
}

TEST_F(StrokeTest, WarpLinesAreNeitherDrawnNorMarkedInPlay) {
    PlayLayer* layer = openNormal(levels::twoWayWarp(STATUS_ONE_SIDE));
    EXPECT_EQ(line(1)->sprite, nullptr);
    EXPECT_TRUE(layer->getDotLabels().empty());
    mRenderer->clear();
    runner().drawFrame();
    const engine::Color4F warp{1.0f, 0.78f, 0.0f, 0.5f};
    int lines = 0;
    for (const auto& polygon : mRenderer->polygons()) {
        EXPECT_FALSE(polygon.color == warp);
        if (polygon.color == engine::Color4F{0.75f, 0.75f, 0.75f, 1.0f}) ++lines;
    }
    EXPECT_EQ(lines, 2);
}

TEST_F(StrokeTest, ACancelledTouchLeavesTheStrokeAsItIs) {
    PlayLayer* layer = openNormal(levels::triangle());
    down(cell(28));
    runner().deliverTouch(engine::SceneRunner::TouchPhase::Cancelled, cell(32));
    EXPECT_EQ(layer->getUserSolvs(), (Path{0}));
    EXPECT_NE(layer->getCurrDot(), nullptr);
}

class MasterLossTest : public StrokeTest {
protected:
    // Master mode on the triangle after three resets mid-stroke.
    PlayLayer* openAfterThreeResets() {
        writeSeason(1, false, levels::repeat(levels::triangle(), 3));
        PlayLayer* layer = open(MODE_MASTER, 1, 1);
        MyGame::setScore(0);
        for (int i = 0; i < 3; ++i) {
            tap(cell(28));
            pressBottom("level_reset");
        }
        EXPECT_EQ(layer->getFailedCnt(), 3);
        clearRecords();
        return layer;
    }
    static bool lost() {
        return play()->getChildByTag(PlayLayer::TAG_OVERLAY_BG) != nullptr &&
               play()->getChildByTag(PlayLayer::TAG_OVERLAY_MENU) != nullptr &&
               play()->getChildByTag(PlayLayer::TAG_OVERLAY_PICTURE) == nullptr;
    }
};

TEST_F(MasterLossTest, LiftingWhereTheStrokeCannotGoOnLosesAfterThreeResets) {
    struct Case {
        const char* name;
        engine::Vec2 liftAt;
    };
    for (const Case& c : {Case{"empty space", {400.0f, 300.0f}}, Case{"the current dot", cell(28)}}) {
        SCOPED_TRACE(c.name);
        PlayLayer* layer = openAfterThreeResets();
        down(cell(28));
        move(c.liftAt);
        EXPECT_FALSE(lost());  // moves never lose
        up(c.liftAt);
        EXPECT_TRUE(lost());
        EXPECT_EQ(layer->getCurrDot(), nullptr);
        ASSERT_FALSE(effects().empty());
        EXPECT_EQ(effects().back(), "game_over.mp3");
        EXPECT_EQ(MyGame::getScore(), 10);
    }
}

TEST_F(MasterLossTest, LiftingOverAReachableDotDoesNotLoseEvenWhenItsRuleRefuses) {
    // A one-side line 1->0 and normal lines 1-2, 2-0.
    const tLevelText level{{{0, DOT_NORMAL, 28}, {1, DOT_NORMAL, 32}, {2, DOT_NORMAL, 80}},
                           {{LINE_NORMAL, 1, 0, STATUS_ONE_SIDE},
                            {LINE_NORMAL, 1, 2, STATUS_BOTH_WAYS},
                            {LINE_NORMAL, 2, 0, STATUS_BOTH_WAYS}},
                           {}};
    writeSeason(1, false, {level});
    PlayLayer* layer = open(MODE_MASTER, 1, 1);
    for (int i = 0; i < 3; ++i) {
        tap(cell(28));
        pressBottom("level_reset");
    }
    down(cell(28));
    up(cell(32));  // against the arrow: refused, but reachable
    EXPECT_EQ(play()->getChildByTag(PlayLayer::TAG_OVERLAY_BG), nullptr);
    EXPECT_EQ(layer->getUserSolvs(), (Path{0}));
    tap({400.0f, 300.0f});  // the next lift decides again
    EXPECT_NE(play()->getChildByTag(PlayLayer::TAG_OVERLAY_BG), nullptr);
}

TEST_F(MasterLossTest, AfterTheLossTheBoardAndTheHiddenMenuTakeNoMore) {
    PlayLayer* layer = openAfterThreeResets();
    tap(cell(28));
    ASSERT_TRUE(lost());
    // A new stroke cannot start under the overlay, and the covered bottom menu is off.
    tap(cell(28));
    EXPECT_EQ(layer->getCurrDot(), nullptr);
    auto* bottom = dynamic_cast<engine::Menu*>(bottomMenu());
    ASSERT_NE(bottom, nullptr);
    EXPECT_FALSE(bottom->isEnabled());
    // The game-over button leads back.
    MyGame::pushScene("MainMenuLayer", 0, 0);
    wait(0.7);
    press(item(play()->getChildByTag(PlayLayer::TAG_OVERLAY_MENU), "game_over"));
    EXPECT_EQ(running<engine::Node>()->className(), "MainMenuLayer");
}

TEST_F(MasterLossTest, TheBarShowsTheTriesLeftAndTheLossShowsThisRunsScoreBesideTheHighScore) {
    writeSeason(1, false, levels::repeat(levels::triangle(), 3));
    MyGame::setScore(5);
    MyGame::setHighScore(40);
    PlayLayer* layer = open(MODE_MASTER, 1, 1);
    auto tries = [&] {
        engine::Label* found = nullptr;
        for (const auto& child : layer->getChildren())
            if (auto* label = dynamic_cast<engine::Label*>(child.get()); label && label->getPosition() == engine::Vec2{10, 710})
                found = label;
        return found;
    };
    ASSERT_NE(tries(), nullptr);
    EXPECT_TRUE(tries()->isVisible());
    for (const char* expected : {"Tries left: 3", "Tries left: 2", "Tries left: 1"}) {
        EXPECT_EQ(tries()->getString(), expected);
        tap(cell(28));
        pressBottom("level_reset");
    }
    // No reset left: the next lift off the path loses, and the bar says so.
    EXPECT_EQ(tries()->getString(), "Last try!");
    EXPECT_EQ(tries()->getColor(), (engine::Color3B{255, 60, 60}));
    pressBottom("level_reset");
    EXPECT_EQ(tries()->getString(), "Last try!");

    tap(cell(28));
    ASSERT_TRUE(lost());
    ASSERT_EQ(MyGame::getScore(), 15);
    const engine::Node* run = layer->getChildByTag(PlayLayer::TAG_OVERLAY_SCORE);
    const engine::Node* high = layer->getChildByTag(PlayLayer::TAG_OVERLAY_HIGH_SCORE);
    ASSERT_NE(run, nullptr);
    ASSERT_NE(high, nullptr);
    EXPECT_EQ(dynamic_cast<const engine::Label*>(run)->getString(), "This run: 15");
    EXPECT_EQ(dynamic_cast<const engine::Label*>(high)->getString(), "High score: 40");

    // Normal mode has no such bar.
    layer = open(MODE_NORMAL, 1, 2);
    EXPECT_EQ(tries(), nullptr);
}

TEST_F(MasterLossTest, OtherModesAndFewerResetsNeverLose) {
    writeSeason(1, false, levels::repeat(levels::triangle(), 3));
    for (MyGameMode mode : {MODE_NORMAL, MODE_MASTER}) {
        PlayLayer* layer = open(mode, 1, 1);
        const int resets = mode == MODE_MASTER ? 2 : 3;
        for (int i = 0; i < resets; ++i) {
            tap(cell(28));
            pressBottom("level_reset");
        }
        tap(cell(28));
        tap({400.0f, 300.0f});
        EXPECT_EQ(play()->getChildByTag(PlayLayer::TAG_OVERLAY_BG), nullptr) << mode;
        EXPECT_NE(layer->getCurrDot(), nullptr);
    }
}

}  // namespace

TEST_F(StrokeTest, FastSwipeCatchesEveryDotItCrosses) {
    // Seven dots in a row, 35 units apart, joined neighbour to neighbour.
    tLevelText row;
    for (int i = 0; i < 7; ++i) row.dots.push_back({i, DOT_NORMAL, 26 + i});
    for (int i = 0; i + 1 < 7; ++i) row.lines.push_back({LINE_NORMAL, i, i + 1, STATUS_BOTH_WAYS});
    row.solution = {0, 1, 2, 3, 4, 5, 6};
    PlayLayer* layer = openNormal(row);
    ASSERT_NE(layer, nullptr);
    const float y = cell(26).y;
    // Moves 60 and 90 units apart: none of them but the first and last lands on a dot.
    down({30, y});
    move({90, y});
    move({180, y});
    move({240, y});
    EXPECT_EQ(layer->getUserSolvs(), (Path{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(cleared());
    up({240, y});
}

// The finger's marker lies over the dots but under the "S" of the start dot, which it would
// otherwise cover while the finger rests there.
TEST_F(StrokeTest, TheMarkerLeavesTheStartLabelReadable) {
    PlayLayer* layer = openNormal(levels::triangle());
    ASSERT_NE(layer, nullptr);
    down(cell(28));
    move({cell(28).x + 3.0f, cell(28).y});
    const engine::Node* marker = nullptr;
    const engine::Node* start = nullptr;
    for (const auto& child : layer->getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child.get());
        if (sprite != nullptr && sprite->getColor() == engine::Color3B{168, 200, 249}) marker = sprite;
        auto* label = dynamic_cast<engine::Label*>(child.get());
        if (label != nullptr && label->getString() == "S") start = label;
    }
    ASSERT_NE(marker, nullptr);
    ASSERT_NE(start, nullptr);
    ASSERT_TRUE(marker->isVisible() && start->isVisible());
    EXPECT_LT(marker->getLocalZOrder(), start->getLocalZOrder());
    EXPECT_GT(marker->getLocalZOrder(), LevelEditorLayer::Z_DOT);
}

class RefusalTest : public StrokeTest {
protected:
    // Dots 0 (cell 28) and 1 (cell 30) joined by a one-side line that runs only from 1 to 0, and
    // a plain line 1-2 (cell 32).
    PlayLayer* openAgainstTheArrow() {
        return openNormal({{{0, DOT_NORMAL, 28}, {1, DOT_NORMAL, 30}, {2, DOT_NORMAL, 32}},
                           {{LINE_NORMAL, 1, 0, STATUS_ONE_SIDE}, {LINE_NORMAL, 1, 2, STATUS_BOTH_WAYS}},
                           {2, 1, 0}});
    }
    // The tracking line as the board draws it: the polygon of the line's colour, if any.
    bool drawsTrackingLineIn(const engine::Color4F& color) {
        mRenderer->clear();
        runner().drawFrame();
        for (const auto& polygon : mRenderer->polygons())
            if (polygon.color == color) return true;
        return false;
    }
    static constexpr engine::Color4F PALE_BLUE{0.4f, 0.4f, 1.0f, 0.5f};
};

TEST_F(RefusalTest, AMoveAgainstTheArrowFlashesTheLineRedAndShakesTheWaitingDot) {
    PlayLayer* layer = openAgainstTheArrow();
    ASSERT_NE(layer, nullptr);
    down(cell(28));
    wait(1.0);  // the start dot's pulse is over
    engine::Sprite* waiting = layer->getLevelData().findDotByPos(28)->sprite;
    ASSERT_EQ(waiting->getNumberOfRunningActions(), 0);
    clearRecords();
    move(cell(30));
    EXPECT_EQ(layer->getUserSolvs(), Path{0});
    EXPECT_TRUE(layer->isRefusalShown());
    EXPECT_TRUE(drawsTrackingLineIn(PlayLayer::REFUSED_LINE_COLOR));
    EXPECT_FALSE(drawsTrackingLineIn(PALE_BLUE));
    EXPECT_GT(waiting->getNumberOfRunningActions(), 0);
    wait(0.1);
    EXPECT_NE(waiting->getPosition(), cell(28));  // on its way sideways
    // The finger stays on the refused dot: the sign is not repeated, and it ends by itself.
    for (int i = 0; i < 20; ++i) {
        move({cell(30).x + static_cast<float>(i % 3), cell(30).y});
        wait(1.0 / 30.0);
    }
    EXPECT_FALSE(layer->isRefusalShown());
    EXPECT_EQ(waiting->getPosition(), cell(28));
    EXPECT_TRUE(drawsTrackingLineIn(PALE_BLUE));
    // Visual only: no sound, no vibration, no other host call.
    EXPECT_TRUE(hostCalls().empty());
    EXPECT_TRUE(effects().empty());
    // Leaving the dot and coming back shows the sign again.
    move(cell(29));
    move(cell(30));
    EXPECT_TRUE(layer->isRefusalShown());
}

TEST_F(RefusalTest, EveryMoveAlongALineThatWillNotLetItPassShowsTheSameSign) {
    struct Case {
        const char* name;
        tLevelText level;
        std::vector<int> before;  // cells of the stroke so far, from its start
        int refusedCell;
        bool refused;
    };
    const Case cases[] = {
        {"against a one-way arrow",
         {{{0, DOT_NORMAL, 28}, {1, DOT_NORMAL, 30}, {2, DOT_NORMAL, 32}},
          {{LINE_NORMAL, 1, 0, STATUS_ONE_SIDE}, {LINE_NORMAL, 1, 2, STATUS_BOTH_WAYS}},
          {2, 1, 0}},
         {28}, 30, true},
        {"back along a used-up line", levels::triangle(), {28, 32}, 28, true},
        {"a double line a third time",
         {{{0, DOT_NORMAL, 28}, {1, DOT_NORMAL, 32}, {2, DOT_NORMAL, 80}},
          {{LINE_DOUBLE, 0, 1, STATUS_BOTH_WAYS}, {LINE_NORMAL, 1, 2, STATUS_BOTH_WAYS}},
          {0, 1, 0, 1, 2}},
         {28, 32, 28}, 32, true},
        {"a green line against its arrow",
         {{{0, DOT_TRIGGER_DIR, 28}, {1, DOT_NORMAL, 32}, {2, DOT_NORMAL, 80}},
          {{LINE_DIRECTION, 0, 1, STATUS_FORWARD}, {LINE_NORMAL, 1, 2, STATUS_BOTH_WAYS},
           {LINE_NORMAL, 2, 0, STATUS_BOTH_WAYS}},
          {0, 1, 2, 0}},
         {32}, 28, true},
        {"a closed X line",
         {{{0, DOT_TRIGGER_PATH, 28}, {1, DOT_NORMAL, 32}, {2, DOT_NORMAL, 80}},
          {{LINE_OX, 0, 1, STATUS_PATH_O}, {LINE_OX, 0, 2, STATUS_PATH_X}, {LINE_NORMAL, 1, 2, STATUS_BOTH_WAYS}},
          {0, 1, 2}},
         {80}, 28, true},
        // Not a move along any line: the finger only passes over another dot (one that no line
        // joins to the waiting dot, nor to a dot the finger could have gone round).
        {"a dot with no line to it",
         {{{0, DOT_NORMAL, 28}, {1, DOT_NORMAL, 30}, {2, DOT_NORMAL, 80}, {3, DOT_NORMAL, 84}},
          {{LINE_NORMAL, 0, 1, STATUS_BOTH_WAYS}, {LINE_NORMAL, 2, 3, STATUS_BOTH_WAYS}},
          {}},
         {28}, 80, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayLayer* layer = openNormal(c.level);
        ASSERT_NE(layer, nullptr);
        down(cell(c.before.front()));
        for (size_t i = 1; i < c.before.size(); ++i) move(cell(c.before[i]));
        wait(1.0);  // the pulses of the dots reached are over
        const Path path = layer->getUserSolvs();
        ASSERT_EQ(path.size(), c.before.size());
        engine::Sprite* waiting = layer->getLevelData().findDotByPos(c.before.back())->sprite;
        ASSERT_EQ(waiting->getNumberOfRunningActions(), 0);

        move(cell(c.refusedCell));
        EXPECT_EQ(layer->getUserSolvs(), path) << "nothing is taken";
        EXPECT_EQ(layer->isRefusalShown(), c.refused);
        EXPECT_EQ(drawsTrackingLineIn(PlayLayer::REFUSED_LINE_COLOR), c.refused);
        EXPECT_EQ(waiting->getNumberOfRunningActions() > 0, c.refused) << "the waiting dot shakes";
        up(cell(c.refusedCell));
    }
}

TEST_F(RefusalTest, OnLiftTheLineAndTheMarkerReturnToTheDotWhereTheStrokeWaits) {
    PlayLayer* layer = openAgainstTheArrow();
    struct Case {
        const char* name;
        std::vector<int> cells;  // the finger's way from dot to dot
        engine::Vec2 lift;       // where it leaves the board
        int waitsAt;             // cell of the dot the stroke waits at
    };
    const Case cases[] = {
        {"lifted over empty space", {32, 30}, {300, 400}, 30},
        {"lifted on a refused dot", {28}, cell(30), 28},
        {"lifted right after a step", {32, 30}, cell(30), 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        layer = openAgainstTheArrow();
        down(cell(c.cells.front()));
        for (size_t i = 1; i < c.cells.size(); ++i) move(cell(c.cells[i]));
        move(c.lift);
        up(c.lift);
        EXPECT_EQ(layer->getTrackingEndPt(), cell(c.waitsAt));
        EXPECT_EQ(layer->getTrackingStartPt(), cell(c.waitsAt));
        EXPECT_EQ(layer->getTouchMarker()->getPosition(), cell(c.waitsAt));
        EXPECT_TRUE(layer->isTracking());
    }
}
