/*
 * Exercises the level selection screen end to end: what it draws, how touches are mapped to
 * levels, and where taps, menu buttons and pasted text lead. Each test sets the progress, the game
 * mode and any custom season file it needs, then shows a scene and takes the running layer from
 * it. It acts by touch, button or direct call, and checks the layer's children, the scene stack,
 * the recorded sounds and host calls, or the season file. That state outlives a single scene, so
 * tests that loop over cases reset what matters to them at the top of each pass. Cells, numbers
 * and highlights are found by child tag, everything else by type, order or position.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "SelectionFixture.h"
#include "editor/LevelEditorLayer.h"
#include "engine/ImageMenuItem.h"
#include "level/CompMan.h"
#include "level/CryptoMan.h"
#include "level/LevelModel.h"
#include "play/PlayLayer.h"
#include "app/FSAlertLayer.h"
#include "ui/LevelSelectionLayer.h"
#include "ui/SeasonSelectionLayer.h"

namespace {

// Custom levels whose first dot lies in a cell of its own, so each level is recognised by it.
std::string customSeason(int levelCnt) {
    // The header says encription is false, so the bodies that follow are plain XML. The line
    // breaks carry no meaning, but they keep a printed season readable when a check fails.
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<season version=\"2\" level_cnt=\"" +
                       std::to_string(levelCnt) + "\" encription=\"false\" name=\"Mine\" author=\"me\" comments=\"\">\n";
    for (int level = 1; level <= levelCnt; ++level) {
        const std::string l = std::to_string(level);
        // The first dot sits at 100 + level, so level 3 is the one with pos 103. The second dot is
        // at 2 in each level and can't tell levels apart. One line joins the two dots, which makes
        // the stored solution 0,1 a true single stroke. Sharing relies on this: an unsolvable
        // level would bring up a question first.
        text += "  <level-" + l + "><dots><dot idx=\"0\" type=\"0\" pos=\"" + std::to_string(100 + level) +
                "\"/><dot idx=\"1\" type=\"0\" pos=\"2\"/></dots><lines><line type=\"0\" dot1=\"0\" dot2=\"1\" "
                "status=\"0\"/></lines><solution idxlist=\"0,1\"/></level-" + l + ">\n";
    }
    return text + "</season>\n";
}

// Adds two built-in seasons and the lookups the tests share. The sizes are chosen for the paging:
// at 30 levels a page, 150 levels fill exactly five pages, while 32 leave two levels on a second
// page.
class LevelSelectionTest : public SelectionFixture {
protected:
    void SetUp() override {
        SelectionFixture::SetUp();
        writeBuiltInSeason(1, 150);
        writeBuiltInSeason(2, 32);
    }
    // Tests put progress, mode and custom file in place before calling this. The result can be
    // null when another kind of layer is running, so callers assert it before using it.
    LevelSelectionLayer* showLevels(int season, int page) {
        show(LevelSelectionLayer::scene(season, page));
        return runningAs<LevelSelectionLayer>();
    }
    // Opening the stream truncates an older file, so a second call replaces the season. The
    // temporary stream is destroyed at the end of the statement, which flushes and closes the file
    // before a scene can read it.
    void writeCustomSeason(int levelCnt) const { std::ofstream(customSeasonPath()) << customSeason(levelCnt); }
    std::string customSeasonPath() const { return mAssets.dataDir() + "/cseason_1.xml"; }
    // The two numbers work together: levelCleared counts within the season after the last cleared
    // one. With 1 and 3, season 1 is done and season 2 is in progress with three levels cleared.
    void setProgress(int seasonCleared, int levelCleared) {
        MyGame::setSeasonCleared(seasonCleared);
        MyGame::setLevelCleared(levelCleared);
    }

    // Null when no child has the tag or the child is not a sprite, so one null check covers both.
    // Level 7 has its picture at tag 7, its number at 1007 and its highlight at 2007; the three
    // ranges stay apart as long as levels are below 1000.
    static const engine::Sprite* cell(const LevelSelectionLayer* layer, int level) {
        return dynamic_cast<const engine::Sprite*>(layer->getChildByTag(level));
    }
    static const engine::Label* cellLabel(const LevelSelectionLayer* layer, int level) {
        return dynamic_cast<const engine::Label*>(layer->getChildByTag(level + 1000));
    }
    static const engine::Sprite* highlight(const LevelSelectionLayer* layer, int level) {
        return dynamic_cast<const engine::Sprite*>(layer->getChildByTag(level + 2000));
    }
    // The tag range keeps out the background, which is a sprite too, and the highlights from 2000
    // up. Order is that of the layer's children, which the last-page test relies on when it reads
    // shown[0] and shown[1].
    static std::vector<const engine::Sprite*> cells(const LevelSelectionLayer* layer) {
        std::vector<const engine::Sprite*> found;
        for (auto* sprite : childrenOf<engine::Sprite>(layer))
            if (sprite->getTag() >= 1 && sprite->getTag() < 1000) found.push_back(sprite);
        return found;
    }
    // The left menu (back, share, save) and the page menu (prev, next).
    static std::vector<engine::ImageMenuItem*> leftButtons(const LevelSelectionLayer* layer) {
        // The two menus have no tag to go by and are told apart by their order among the children.
        // Using at() makes a missing menu throw, which fails the test instead of reading past the
        // end.
        return childrenOf<engine::ImageMenuItem>(childrenOf<engine::Menu>(layer).at(0));
    }
    static std::vector<engine::ImageMenuItem*> pageButtons(const LevelSelectionLayer* layer) {
        return childrenOf<engine::ImageMenuItem>(childrenOf<engine::Menu>(layer).at(1));
    }
    // The page label is recognised by its exact position, so moving it in the layout means
    // changing this too. The fallback text matches no expected value and shows up in the failure
    // message.
    static std::string pageLabelText(const LevelSelectionLayer* layer) {
        for (auto* label : childrenOf<engine::Label>(layer))
            if (label->getPosition() == engine::Vec2{240, 120}) return label->getString();
        return "(none)";
    }
    // Gives the place within a page, whatever page is showing: level 32 becomes index 31 % 30 = 1,
    // the second cell. A touch there reaches level 32 only while page 2 is running.
    static engine::Vec2 centerOf(int level) {
        return LevelSelectionLayer::cellCenter((level - 1) % LevelSelectionLayer::LEVELS_PER_PAGE);
    }
    // The layer decides on lifting, so both halves are needed to open anything. Equal levels make
    // a tap; different ones make a slide.
    static void touchAndLift(int downLevel, int upLevel) {
        const engine::Vec2 from = centerOf(downLevel), to = centerOf(upLevel);
        down(from.x, from.y);
        up(to.x, to.y);
    }
};

TEST_F(LevelSelectionTest, APageInProgressShowsClearedNextAndLockedCellsWithNumbersPageAndButtons) {
    setProgress(0, 4);
    // Run directly instead of through showLevels, because the check on host calls below wants the
    // banner request made by the scene as it starts, and nothing besides.
    runner().runWithScene(LevelSelectionLayer::scene(1, 1));
    auto* layer = runningAs<LevelSelectionLayer>();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(hostCallNames(), std::vector<std::string>{"showAdBanner"});
    EXPECT_EQ(layer->getLevelCnt(), 150);
    EXPECT_TRUE(layer->isTouchEnabled());

    const auto sprites = childrenOf<engine::Sprite>(layer);
    ASSERT_FALSE(sprites.empty());
    EXPECT_EQ(sprites[0]->getPictureName(), "main_bg.png");
    EXPECT_EQ(sprites[0]->getPosition(), (engine::Vec2{240, 400}));
    EXPECT_EQ(sprites[0]->getLocalZOrder(), 0);

    ASSERT_EQ(cells(layer).size(), 30u);
    for (int level = 1; level <= 30; ++level) {
        SCOPED_TRACE(level);
        // Five columns, filled from the left and from the top down, with y growing upwards. Level
        // 7 gives row 1 and column 1, so its centre is 50 + 95 = 145 across and 660 - 95 = 565 up.
        const int row = (level - 1) / 5, column = (level - 1) % 5;
        const engine::Vec2 center{50.0f + 95.0f * column, 660.0f - 95.0f * row};
        const engine::Sprite* picture = cell(layer, level);
        ASSERT_NE(picture, nullptr);
        // With four levels cleared, 1 to 4 are open, 5 is the next to play and 6 to 30 are locked.
        EXPECT_EQ(picture->getPictureName(),
                  level <= 4 ? "level_btn.png" : level == 5 ? "level_btn_current.png" : "level_btn_locked.png");
        EXPECT_EQ(picture->getPosition(), center);
        EXPECT_EQ(picture->getLocalZOrder(), 2);
        const engine::Label* number = cellLabel(layer, level);
        ASSERT_NE(number, nullptr);
        EXPECT_EQ(number->getString(), std::to_string(level));
        EXPECT_FLOAT_EQ(number->getFontSize(), 35.0f);
        EXPECT_EQ(number->getColor(), (engine::Color3B{255, 255, 255}));
        EXPECT_EQ(number->getPosition(), center);
        EXPECT_EQ(number->getLocalZOrder(), 3);
    }
    // Level 31 exists in this season but belongs to page 2, so a page must stop at its thirtieth
    // cell.
    EXPECT_EQ(layer->getChildByTag(31), nullptr);

    EXPECT_EQ(pageLabelText(layer), "1 / 5");
    // The page label is expected to be the last label among the children, after the thirty
    // numbers. Adding another label behind it would make these checks look at the wrong one.
    const auto labels = childrenOf<engine::Label>(layer);
    EXPECT_FLOAT_EQ(labels.back()->getFontSize(), 25.0f);
    EXPECT_EQ(labels.back()->getLocalZOrder(), 4);

    const auto menus = childrenOf<engine::Menu>(layer);
    ASSERT_EQ(menus.size(), 2u);
    EXPECT_EQ(menus[0]->getPosition(), (engine::Vec2{120, 35}));
    EXPECT_EQ(menus[1]->getPosition(), (engine::Vec2{405, 35}));
    EXPECT_EQ(menus[0]->getLocalZOrder(), 4);
    EXPECT_EQ(menus[1]->getLocalZOrder(), 4);
    // Three 60-unit buttons 20 apart, the hidden ones keeping their places; two for the pages.
    struct Button {
        const char* picture;
        float x;
        bool visible;
    };
    // Neighbouring centres are 60 + 20 = 80 apart and each row is centred on its menu: three
    // buttons give -80, 0 and 80, two give -40 and 40.
    const std::vector<std::pair<std::vector<engine::ImageMenuItem*>, std::vector<Button>>> rows = {
        {leftButtons(layer), {{"back_btn.png", -80, true}, {"share_btn.png", 0, false}, {"level_save.png", 80, false}}},
        {pageButtons(layer), {{"page_prev.png", -40, true}, {"page_next.png", 40, true}}}};
    for (const auto& [items, expected] : rows) {
        ASSERT_EQ(items.size(), expected.size());
        for (size_t i = 0; i < items.size(); ++i) {
            SCOPED_TRACE(expected[i].picture);
            EXPECT_EQ(items[i]->getNormalPictureName(), expected[i].picture);
            EXPECT_EQ(items[i]->getPosition(), (engine::Vec2{expected[i].x, 0}));
            EXPECT_EQ(items[i]->isVisible(), expected[i].visible);
            // Hidden and disabled are separate states. Share and save are out of sight in normal
            // mode yet still enabled, while custom mode without levels shows share but disables
            // it.
            EXPECT_TRUE(items[i]->isEnabled());
            EXPECT_EQ(items[i]->getTag(), 0);
        }
    }
}

TEST_F(LevelSelectionTest, CellPicturesFollowTheProgressAndTheMode) {
    struct Case {
        MyGameMode mode;
        int seasonCleared, levelCleared, season, page, level;
        const char* picture;
    };
    // A season up to seasonCleared is open throughout, whatever levelCleared says, so level 30 of
    // season 1 is open with only 3 in the second number. In the season right after it, levels up
    // to levelCleared are open, the next one is current and the rest are locked. Later seasons are
    // locked from level 1 on.
    for (const Case& c : {
             Case{MODE_NORMAL, 1, 3, 1, 1, 30, "level_btn.png"},        // a cleared season
             Case{MODE_NORMAL, 1, 3, 2, 1, 3, "level_btn.png"},         // cleared in the season in progress
             Case{MODE_NORMAL, 1, 3, 2, 1, 4, "level_btn_current.png"},  // next to play
             Case{MODE_NORMAL, 1, 3, 2, 1, 5, "level_btn_locked.png"},
             Case{MODE_NORMAL, 0, 0, 1, 1, 1, "level_btn_current.png"},  // fresh install
             Case{MODE_NORMAL, 0, 0, 2, 1, 1, "level_btn_locked.png"},   // a season beyond the progress
             Case{MODE_NORMAL, 0, 40, 1, 2, 41, "level_btn_current.png"},
             Case{MODE_NORMAL, 0, 40, 1, 2, 42, "level_btn_locked.png"},
             Case{MODE_CUSTOM, 0, 0, 1, 1, 2, "level_btn_current.png"},  // every custom level is open
         }) {
        SCOPED_TRACE(testing::Message() << "season " << c.season << " level " << c.level);
        MyGame::setGameMode(c.mode);
        setProgress(c.seasonCleared, c.levelCleared);
        // Three levels make level 2 a real one. Without the file the page would hold only the plus
        // cell at 1, and the lookup of cell 2 would fail.
        if (c.mode == MODE_CUSTOM) writeCustomSeason(3);
        LevelSelectionLayer* layer = showLevels(c.season, c.page);
        ASSERT_NE(layer, nullptr);
        ASSERT_NE(cell(layer, c.level), nullptr);
        EXPECT_EQ(cell(layer, c.level)->getPictureName(), c.picture);
    }
}

TEST_F(LevelSelectionTest, APointSelectsTheLevelOfTheCellWhoseTouchAreaHoldsIt) {
    setProgress(1, 0);
    // With season 1 cleared and nothing more, seasons 1 and 2 can be selected from and season 3
    // can't, which the last case needs.
    struct Case {
        int season, page;
        float x, y;
        int level;
    };
    // A touch area reaches 45 units each way from the centre, including its left and lower edges
    // but not the right and upper ones. Cell 1 spans 5 to 95 across and 615 to 705 up. Centres are
    // 95 apart, so a strip 5 wide between neighbours belongs to neither: 97 selects nothing and
    // 100 is already cell 2. Row 2, column 3 on page 3 is 60 + 2 * 5 + 3 + 1 = 74.
    for (const Case& c : {
             Case{1, 1, 50, 660, 1},     Case{1, 1, 5, 615, 1},      // the lower left corner belongs to the cell
             Case{1, 1, 94.9f, 704.9f, 1}, Case{1, 1, 95, 660, -1},  // the right edge does not
             Case{1, 1, 97, 660, -1},    Case{1, 1, 100, 660, 2},    // the gap between two cells
             Case{1, 1, 50, 705, -1},    Case{1, 1, 50, 612, -1},    // above the grid; the gap between rows
             Case{1, 1, 430, 185, 30},   Case{1, 1, 430, 140, 30},   Case{1, 1, 430, 139, -1},
             Case{1, 1, 240, 120, -1},
             Case{1, 1, 2, 660, -1},     Case{1, 1, 476, 660, -1},
             Case{1, 3, 335, 470, 74},                               // page 3, row 2, column 3
             Case{2, 2, 240, 660, 33},                               // an empty cell past the last level
             Case{3, 1, 50, 660, -1},                                // a season beyond the progress
         }) {
        SCOPED_TRACE(testing::Message() << "season " << c.season << " page " << c.page << " at " << c.x << ","
                                        << c.y);
        LevelSelectionLayer* layer = showLevels(c.season, c.page);
        ASSERT_NE(layer, nullptr);
        // The season 2 case returns 33 although that season ends at 32. This method checks only
        // the grid and the season, so a caller must itself rule out a level past the end before
        // opening it.
        EXPECT_EQ(layer->getSelectedLevel({c.x, c.y}), c.level);
    }
}

TEST_F(LevelSelectionTest, HoldingAnOpenCellHighlightsItAndLiftingOnItOpensTheLevel) {
    setProgress(0, 4);
    MyGame::pushScene("SeasonSelectionLayer", 1, 0);
    struct Case {
        int level;
        const char* highlight;
    };
    for (const Case& c : {Case{3, "level_btn_clicked.png"}, Case{5, "level_btn_current_clicked.png"}}) {
        SCOPED_TRACE(c.level);
        MyGame::clearSceneStack();
        LevelSelectionLayer* layer = showLevels(1, 1);
        ASSERT_NE(layer, nullptr);
        const engine::Vec2 at = centerOf(c.level);
        // An offset of 30 stays inside the 45 units of the touch area. The highlight must still
        // appear at the centre of the cell and not under the finger.
        down(at.x + 30, at.y - 30);  // anywhere in the cell
        const engine::Sprite* held = highlight(layer, c.level);
        ASSERT_NE(held, nullptr);
        EXPECT_EQ(held->getPictureName(), c.highlight);
        EXPECT_EQ(held->getPosition(), at);
        EXPECT_EQ(held->getLocalZOrder(), 2);
        EXPECT_EQ(layer->getHoldingLevel(), c.level);

        up(at.x, at.y);
        // The highlight has to be gone on lifting even though the layer is being left.
        EXPECT_EQ(highlight(layer, c.level), nullptr);
        EXPECT_TRUE(runner().isInTransition());
        auto* play = runningAs<PlayLayer>();
        ASSERT_NE(play, nullptr);
        EXPECT_EQ(play->getSeason(), 1);
        EXPECT_EQ(play->getLevel(), c.level);
        EXPECT_EQ(playedEffects(), std::vector<std::string>{CLICK});
        // The stack was emptied at the top of the pass, so this one record was pushed by opening
        // the level. It keeps season and level as well as the scene name.
        ASSERT_EQ(MyGame::getSceneStack().size(), 1u);
        EXPECT_EQ(MyGame::getSceneStack()[0]->sceneName, "LevelSelectionLayer");
        EXPECT_EQ(MyGame::getSceneStack()[0]->season, 1);
        EXPECT_EQ(MyGame::getSceneStack()[0]->level, c.level);
        // The change to the play scene is still in transition here. The wait gives it time to
        // finish before the next pass shows another scene.
        wait(0.3);
    }
}

TEST_F(LevelSelectionTest, TouchesThatOpenNothing) {
    // Each touch ends on the running level selection, without a highlight left, a sound or a record.
    struct Case {
        const char* what;
        int seasonCleared, levelCleared, season, page;
        engine::Vec2 from, to;
        bool highlighted;  // while the finger is down
    };
    // Taken before the loop because a centre depends only on the place within a page, not on a
    // running layer.
    const engine::Vec2 cell2 = centerOf(2), cell3 = centerOf(3), cell6 = centerOf(6);
    // Lifting opens a level only if it ends on the cell that was pressed and that cell is open.
    // The slides start on an open cell, so they do highlight it first. The season 2 case sets two
    // seasons cleared, so that only the missing level, not the progress, can be the reason that
    // nothing opens.
    for (const Case& c : {
             Case{"a locked cell", 0, 4, 1, 1, cell6, cell6, false},
             Case{"sliding to another open cell", 0, 4, 1, 1, cell3, cell2, true},
             Case{"sliding into a gap", 0, 4, 1, 1, cell3, {97, 660}, true},
             Case{"a gap", 0, 4, 1, 1, {97, 660}, {97, 660}, false},
             Case{"the empty cell past the last level", 2, 0, 2, 2, centerOf(33), centerOf(33), false},
             Case{"a season beyond the progress", 0, 4, 2, 1, cell2, cell2, false},
         }) {
        SCOPED_TRACE(c.what);
        setProgress(c.seasonCleared, c.levelCleared);
        MyGame::clearSceneStack();
        LevelSelectionLayer* layer = showLevels(c.season, c.page);
        ASSERT_NE(layer, nullptr);
        const size_t childCount = layer->getChildren().size();
        down(c.from.x, c.from.y);
        // The highlight is the one child that a press adds. Comparing counts also catches a
        // highlight put on the wrong cell, which a lookup by level would miss.
        EXPECT_EQ(layer->getChildren().size(), childCount + (c.highlighted ? 1 : 0));
        up(c.to.x, c.to.y);
        EXPECT_EQ(runningAs<LevelSelectionLayer>(), layer);
        EXPECT_FALSE(runner().isInTransition());
        EXPECT_EQ(layer->getChildren().size(), childCount);
        EXPECT_EQ(layer->getHoldingLevel(), -1);
        EXPECT_TRUE(playedEffects().empty());
        EXPECT_TRUE(MyGame::getSceneStack().empty());
    }
}

// With both seasons cleared, level 32 opens although levelCleared is 0. The two remaining levels
// start again at the top left of page 2, at 50 and 145, where levels 1 and 2 stand on page 1.
TEST_F(LevelSelectionTest, ALastPageShowsOnlyItsLevelsAndACellOfAClearedSeasonOpens) {
    setProgress(2, 0);
    LevelSelectionLayer* layer = showLevels(2, 2);
    ASSERT_NE(layer, nullptr);
    const auto shown = cells(layer);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0]->getTag(), 31);
    EXPECT_EQ(shown[0]->getPosition(), (engine::Vec2{50, 660}));
    EXPECT_EQ(shown[1]->getTag(), 32);
    EXPECT_EQ(shown[1]->getPosition(), (engine::Vec2{145, 660}));
    EXPECT_EQ(pageLabelText(layer), "2 / 2");

    touchAndLift(32, 32);
    auto* play = runningAs<PlayLayer>();
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->getSeason(), 2);
    EXPECT_EQ(play->getLevel(), 32);
}

TEST_F(LevelSelectionTest, PageButtonsMoveOnePageWithinTheSeasonWithoutTransitionOrRecord) {
    struct Case {
        int page;
        size_t button;  // 0 prev, 1 next
        int newPage;     // 0: nothing happens
    };
    // Season 1 has five pages, so next on page 5 and prev on page 1 are the two ends where a press
    // must do nothing.
    for (const Case& c : {Case{1, 1, 2}, Case{3, 0, 2}, Case{5, 0, 4}, Case{5, 1, 0}, Case{1, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << "page " << c.page << (c.button ? " next" : " prev"));
        MyGame::clearSceneStack();
        LevelSelectionLayer* layer = showLevels(1, c.page);
        ASSERT_NE(layer, nullptr);
        press(pageButtons(layer)[c.button]);
        EXPECT_FALSE(runner().isInTransition());
        auto* now = runningAs<LevelSelectionLayer>();
        ASSERT_NE(now, nullptr);
        // At an end the very same layer keeps running, with no click. Otherwise a new layer takes
        // its place at once, and turning pages leaves no record, so going back later doesn't step
        // through the pages.
        if (c.newPage == 0) {
            EXPECT_EQ(now, layer);
            EXPECT_TRUE(playedEffects().empty());
        } else {
            EXPECT_NE(now, layer);
            EXPECT_EQ(now->getSeason(), 1);
            EXPECT_EQ(now->getPage(), c.newPage);
            // The first level of page p is (p - 1) * 30 + 1, so page 2 starts at 31 and page 4 at
            // 91, each in the top left cell.
            EXPECT_EQ(cell(now, (c.newPage - 1) * 30 + 1)->getPosition(), (engine::Vec2{50, 660}));
            EXPECT_EQ(playedEffects(), std::vector<std::string>{CLICK});
        }
        EXPECT_TRUE(MyGame::getSceneStack().empty());
    }
}

TEST_F(LevelSelectionTest, BackReturnsToTheSeasonSelection) {
    // Two records stand for the way the player came. Going back must take off only the upper one,
    // the season selection it returns to, and leave the main menu for the next step back.
    MyGame::pushScene("MainMenuLayer", 0, 0);
    MyGame::pushScene("SeasonSelectionLayer", 1, 0);
    LevelSelectionLayer* layer = showLevels(1, 1);
    ASSERT_NE(layer, nullptr);
    press(leftButtons(layer)[0]);
    EXPECT_NE(runningAs<SeasonSelectionLayer>(), nullptr);
    ASSERT_EQ(MyGame::getSceneStack().size(), 1u);
    EXPECT_EQ(MyGame::getSceneStack()[0]->sceneName, "MainMenuLayer");
    EXPECT_EQ(playedEffects(), std::vector<std::string>{CLICK});
}

TEST_F(LevelSelectionTest, CustomModeWithoutLevelsShowsOnlyThePlusCellAndADisabledShareButton) {
    MyGame::setGameMode(MODE_CUSTOM);
    LevelSelectionLayer* layer = showLevels(1, 1);
    ASSERT_NE(layer, nullptr);
    // The count includes the plus cell in custom mode: no levels give 1, three levels give 4.
    // Anything that needs the number of real levels has to subtract it.
    EXPECT_EQ(layer->getLevelCnt(), 1);
    ASSERT_EQ(cells(layer).size(), 1u);
    EXPECT_EQ(cell(layer, 1)->getPictureName(), "level_btn_current.png");
    EXPECT_EQ(cell(layer, 1)->getPosition(), (engine::Vec2{50, 660}));
    EXPECT_EQ(cellLabel(layer, 1)->getString(), "+");
    EXPECT_EQ(pageLabelText(layer), "1 / 1");

    const auto left = leftButtons(layer);
    ASSERT_EQ(left.size(), 3u);
    EXPECT_TRUE(left[1]->isVisible());
    EXPECT_FALSE(left[1]->isEnabled());
    EXPECT_EQ(left[1]->getCurrentPictureName(), "share_btn_disabled.png");
    EXPECT_FALSE(left[2]->isVisible());
    // Pressing the disabled button checks that the state is obeyed and not merely drawn.
    press(left[1]);
    EXPECT_TRUE(mHostCalls.empty());
}

TEST_F(LevelSelectionTest, LiftingOnThePlusCellOpensTheEditorForANewLevel) {
    MyGame::setGameMode(MODE_CUSTOM);
    struct Case {
        int customLevels;
    };
    for (const Case& c : {Case{0}, Case{3}}) {
        SCOPED_TRACE(c.customLevels);
        MyGame::clearSceneStack();
        // The file outlives a pass, so it is removed to make sure that the case with 0 levels
        // really starts without one. Removing a file that isn't there is no error.
        std::filesystem::remove(customSeasonPath());
        if (c.customLevels > 0) writeCustomSeason(c.customLevels);
        LevelSelectionLayer* layer = showLevels(1, 1);
        ASSERT_NE(layer, nullptr);
        // The plus cell stands right after the last level, and its number becomes that of the new
        // one: 1 in an empty season, 4 after three levels.
        const int plus = c.customLevels + 1;
        touchAndLift(plus, plus);
        auto* editor = runningAs<LevelEditorLayer>();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->className(), "LevelEditorLayer");
        EXPECT_TRUE(editor->isEditMode());
        EXPECT_EQ(editor->getSeason(), 1);
        EXPECT_EQ(editor->getLevel(), plus);
        EXPECT_TRUE(runner().isInTransition());
        EXPECT_EQ(playedEffects(), std::vector<std::string>{CLICK});
        ASSERT_EQ(MyGame::getSceneStack().size(), 1u);
        EXPECT_EQ(MyGame::getSceneStack()[0]->sceneName, "LevelSelectionLayer");
        EXPECT_EQ(MyGame::getSceneStack()[0]->level, plus);
        wait(0.3);
    }
}

TEST_F(LevelSelectionTest, CustomLevelsAreNumberedBeforeThePlusCellAndOpenInCustomSeasonOne) {
    MyGame::setGameMode(MODE_CUSTOM);
    // Progress of normal mode does not lock custom levels.
    setProgress(0, 0);
    writeCustomSeason(3);
    LevelSelectionLayer* layer = showLevels(1, 1);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getLevelCnt(), 4);
    ASSERT_EQ(cells(layer).size(), 4u);
    for (int level = 1; level <= 3; ++level) EXPECT_EQ(cellLabel(layer, level)->getString(), std::to_string(level));
    EXPECT_EQ(cellLabel(layer, 4)->getString(), "+");
    EXPECT_TRUE(leftButtons(layer)[1]->isVisible());
    EXPECT_TRUE(leftButtons(layer)[1]->isEnabled());

    // A numbered cell leads to the play scene, while the plus cell in the same grid leads to the
    // editor.
    touchAndLift(3, 3);
    auto* play = runningAs<PlayLayer>();
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->getSeason(), 1);
    EXPECT_EQ(play->getLevel(), 3);
    ASSERT_EQ(MyGame::getSceneStack().size(), 1u);
    EXPECT_EQ(MyGame::getSceneStack()[0]->level, 3);
}

TEST_F(LevelSelectionTest, SharingSendsEveryCustomLevelEncipheredWhateverTheSaveSetting) {
    MyGame::setGameMode(MODE_CUSTOM);
    writeCustomSeason(3);
    // Both settings are tried because sharing enciphers in either case, and it must leave the
    // player's own setting as it found it.
    for (bool encipher : {false, true}) {
        SCOPED_TRACE(encipher);
        MyGame::setSaveLevelEncriptionOn(encipher);
        LevelSelectionLayer* layer = showLevels(1, 1);
        ASSERT_NE(layer, nullptr);
        press(leftButtons(layer)[1]);

        EXPECT_EQ(MyGame::isSaveLevelEncriptionOn(), encipher);
        EXPECT_EQ(playedEffects(), std::vector<std::string>{CLICK});
        ASSERT_EQ(hostCallNames(), std::vector<std::string>{"shareCustomLevels"});
        ASSERT_EQ(mHostCalls[0].args.size(), 1u);
        const std::string text = std::get<std::string>(mHostCalls[0].args[0]);

        // One element per level, in order, each body enciphered: deciphered, it holds that level's dots.
        const std::regex element(R"(<level-(\d+)[^>]*>([^<]*)</level-\1>)");
        // The body part of the pattern takes no "<", so a level sent as plain XML doesn't match
        // and isn't counted. The closing tag must repeat the number of the opening one. With three
        // levels matched in order, the counter goes from 1 to 4.
        int expected = 1;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), element); it != std::sregex_iterator(); ++it) {
            EXPECT_EQ(std::stoi((*it)[1]), expected);
            // Undone in the reverse order of making: decipher first, then uncompress. The packet
            // is binary and may hold zero bytes, so its size is passed along with the data.
            const std::string packet = CryptoMan::getPlainString((*it)[2]);
            const std::string body = CompMan::uncompress(packet.data(), packet.size());
            EXPECT_NE(body.find("pos=\"" + std::to_string(100 + expected) + "\""), std::string::npos) << body;
            ++expected;
        }
        EXPECT_EQ(expected, 4) << text;
        // Looks at the whole text, so it also catches a plain body that the pattern above would
        // have skipped.
        EXPECT_EQ(text.find("<dots>"), std::string::npos);
    }
}

TEST_F(LevelSelectionTest, SharingALevelWithNoKnownSolutionAsksFirst) {
    MyGame::setGameMode(MODE_CUSTOM);
    // Level 2 has two lines that no single stroke joins.
    std::string season = customSeason(3);
    const std::string second = "<level-2>";
    // The whole element is cut out, from its opening tag to the end of its closing tag, so the
    // replacement brings both tags itself and levels 1 and 3 stay as they were.
    const size_t at = season.find(second);
    const size_t end = season.find("</level-2>") + std::string("</level-2>").size();
    season.replace(at, end - at,
                   "<level-2><dots><dot idx=\"0\" type=\"0\" pos=\"10\"/><dot idx=\"1\" type=\"0\" pos=\"12\"/>"
                   "<dot idx=\"2\" type=\"0\" pos=\"60\"/><dot idx=\"3\" type=\"0\" pos=\"62\"/></dots><lines>"
                   "<line type=\"0\" dot1=\"0\" dot2=\"1\" status=\"0\"/><line type=\"0\" dot1=\"2\" dot2=\"3\" "
                   "status=\"0\"/></lines><solution idxlist=\"0,1\"/></level-2>");
    std::ofstream(customSeasonPath()) << season;

    LevelSelectionLayer* layer = showLevels(1, 1);
    ASSERT_NE(layer, nullptr);
    press(leftButtons(layer)[1]);
    auto dialogs = childrenOf<FSAlertLayer>(layer);
    ASSERT_EQ(dialogs.size(), 1u);
    const auto texts = childrenOf<engine::Label>(dialogs[0]);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->getString(), "No solution for level 2. Share anyway?");
    EXPECT_TRUE(mHostCalls.empty()) << "nothing is shared before the answer";

    // Confirming the dialog is what sends the text, so the host call is expected only after this.
    dialogs[0]->menuAlertOK(nullptr);  // the fixture has no button pictures
    ASSERT_EQ(hostCallNames(), std::vector<std::string>{"shareCustomLevels"});
    const std::string text = std::get<std::string>(mHostCalls[0].args[0]);
    EXPECT_NE(text.find("<level-3"), std::string::npos) << "every level goes, the unsolvable one too";
}

TEST_F(LevelSelectionTest, TheSaveItemTogglesTheEncipherSettingRewritesTheSeasonAndSaysHowItWent) {
    MyGame::setGameMode(MODE_CUSTOM);
    struct Case {
        bool writable;
        const char* text;
    };
    // Both texts name the new setting, off, because the toggle takes effect even when the file
    // can't be written. Only the first line tells the two outcomes apart.
    for (const Case& c : {Case{true, "Saved.\n\nencription = false"}, Case{false, "Not saved.\n\nencription = false"}}) {
        SCOPED_TRACE(c.text);
        // The earlier pass may have left either a file or a directory here, and remove_all takes
        // both.
        std::filesystem::remove_all(customSeasonPath());
        // A directory in the season file's place cannot be replaced.
        if (c.writable) writeCustomSeason(2);
        else std::filesystem::create_directory(customSeasonPath());
        MyGame::setSaveLevelEncriptionOn(true);
        LevelSelectionLayer* layer = showLevels(1, 1);
        ASSERT_NE(layer, nullptr);
        // The handler is called directly because the save item is hidden in custom mode and can't
        // be reached by a player's press.
        layer->onMenu_level_save(leftButtons(layer)[2]);

        EXPECT_FALSE(MyGame::isSaveLevelEncriptionOn());
        const auto dialogs = childrenOf<FSAlertLayer>(layer);
        ASSERT_EQ(dialogs.size(), 1u);
        const auto texts = childrenOf<engine::Label>(dialogs[0]);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0]->getString(), c.text);
        if (c.writable) {
            std::ifstream in(customSeasonPath());
            std::stringstream saved;
            saved << in.rdbuf();
            EXPECT_NE(saved.str().find("encription=\"false\""), std::string::npos) << saved.str();
            // Position 102 is the first dot of level 2, the last in this season. Finding it as
            // readable text shows that the level is there with its body not enciphered.
            EXPECT_NE(saved.str().find("pos=\"102\""), std::string::npos) << saved.str();
        } else {
            EXPECT_TRUE(std::filesystem::is_directory(customSeasonPath()));
        }
        EXPECT_EQ(playedEffects(), std::vector<std::string>{CLICK});
    }
}

}  // namespace

// Read as binary so that two readings can be compared byte for byte. A file that can't be opened
// gives an empty string.
static std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The toast on the level selection that is showing, if any.
static std::string toastText() {
    // Expects the layer to be the first child of the running scene. The scene is asked anew on
    // each call, since a paste may have put another one in place of the one the test holds.
    auto* layer = dynamic_cast<LevelSelectionLayer*>(
        engine::SceneRunner::current().getRunningScene()->getChildren().front().get());
    if (layer == nullptr) return "(no level selection)";
    // Returns the first label of the first alert that has one. With two toasts on the layer the
    // older one would be read, which is why the tests let time pass between pastes.
    for (const auto& child : layer->getChildren())
        if (auto* alert = dynamic_cast<FSAlertLayer*>(child.get()))
            for (const auto& part : alert->getChildren())
                if (auto* label = dynamic_cast<engine::Label*>(part.get())) return label->getString();
    return "(no toast)";
}

TEST_F(LevelSelectionTest, PastingASharedTextAppendsItsLevelsAndSaysHowMany) {
    MyGame::setGameMode(MODE_CUSTOM);
    writeCustomSeason(3);
    LevelSelectionLayer* layer = showLevels(1, 1);
    ASSERT_NE(layer, nullptr);
    press(leftButtons(layer)[1]);
    ASSERT_EQ(mHostCalls.size(), 1u);
    const std::string shared = std::get<std::string>(mHostCalls[0].args[0]);

    // The text starts with a line that says what to do with it; the import passes over it.
    const std::string intro = "vorda levels: copy all of this, open Custom and paste it.\n";
    EXPECT_EQ(shared.substr(0, intro.size()), intro);
    EXPECT_LT(shared.find("<level-1"), shared.find("<level-2")) << shared;

    // A friend with one level of their own, the same as the first shared one, pastes it.
    writeCustomSeason(1);
    // One level and the plus cell make 2. This level equals the first shared one, so the paste
    // below has both a duplicate to pass over and new levels to add.
    layer = showLevels(1, 1);
    ASSERT_EQ(layer->getLevelCnt(), 2);
    EXPECT_TRUE(LevelSelectionLayer::pasteIntoRunningScene(shared));
    // Fetched again from the running scene, because the count must come from the layer that shows
    // the imported levels and not from the one before the paste.
    layer = runningAs<LevelSelectionLayer>();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getLevelCnt(), 4);  // their level, the two new shared ones, "+"
    EXPECT_EQ(cellLabel(layer, 4)->getString(), "+");
    EXPECT_EQ(toastText(), "2 levels imported.\n1 level was already there.");
    // The model counts the levels in the file, without the plus cell, so it says 3 where the layer
    // says 4.
    EXPECT_EQ(LevelModel::getLevelCnt(1, true), 3);
    LevelData shared3;
    ASSERT_TRUE(LevelModel::loadLevelData(1, 3, true, shared3));
    EXPECT_NE(shared3.findDotByPos(103), nullptr);  // shared level 3

    // The same text again adds nothing and says so.
    wait(2.5);
    // True here means that the text was understood, not that something was added: all three levels
    // are duplicates and the file keeps its three.
    EXPECT_TRUE(LevelSelectionLayer::pasteIntoRunningScene(shared));
    EXPECT_EQ(toastText(), "All 3 already there.");
    EXPECT_EQ(LevelModel::getLevelCnt(1, true), 3);

    // A text without levels, or a cut one, changes nothing and says so.
    wait(2.5);
    // Kept to show that neither refused text, nor the paste in normal mode further down, changes a
    // byte of the file.
    const std::string before = readText(customSeasonPath());
    EXPECT_FALSE(LevelSelectionLayer::pasteIntoRunningScene("lunch at noon?"));
    EXPECT_EQ(toastText(), "No level.");
    wait(2.5);
    // Dropping the last 20 characters leaves the first levels whole, yet none of them may be
    // taken. A damaged text is refused as a whole, with a message of its own.
    EXPECT_FALSE(LevelSelectionLayer::pasteIntoRunningScene(shared.substr(0, shared.size() - 20)));
    EXPECT_EQ(toastText(), "Damaged.");
    EXPECT_EQ(readText(customSeasonPath()), before);
    EXPECT_EQ(runningAs<LevelSelectionLayer>()->getLevelCnt(), 4);

    // Outside the custom mode a paste does nothing.
    wait(2.5);
    MyGame::setGameMode(MODE_NORMAL);
    showLevels(1, 1);
    // The same text that was accepted before is now refused because of the mode alone, and without
    // a toast, unlike the refusals above.
    EXPECT_FALSE(LevelSelectionLayer::pasteIntoRunningScene(shared));
    EXPECT_EQ(toastText(), "(no toast)");
    EXPECT_EQ(readText(customSeasonPath()), before);
}
