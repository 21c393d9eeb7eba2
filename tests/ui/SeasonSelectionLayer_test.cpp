/*
 * Checks the season page: its layout, which seasons can be opened, and the way on to the levels
 * and back. Progress is set through MyGame before the page is built, because buttons and colours
 * are compared on a newly built page each time. A press is then followed through to the running
 * layer, the played sound and the scene stack. Buttons are found by their menu row and place, and
 * labels by drawing order.
 */
#include <gtest/gtest.h>

#include "SelectionFixture.h"
#include "engine/ImageMenuItem.h"
#include "ui/DailySelectionLayer.h"
#include "ui/LevelSelectionLayer.h"
#include "ui/MainMenuLayer.h"
#include "ui/SeasonSelectionLayer.h"

namespace {

// Built-in seasons 1 to 3 exist with different level counts. Today's levels and the placeholders
// on the page need no season file here.
class SeasonSelectionTest : public SelectionFixture {
protected:
    void SetUp() override {
        SelectionFixture::SetUp();
        writeBuiltInSeason(1, 150);
        writeBuiltInSeason(2, 100);
        writeBuiltInSeason(3, 60);
    }
    // Goes through show(), so the banner call and any sounds from building are already forgotten.
    // Callers check the result for null before using it.
    SeasonSelectionLayer* showSeasons() {
        show(SeasonSelectionLayer::scene(1));
        return runningAs<SeasonSelectionLayer>();
    }
    // The season button of `season` (1 to 9).
    static engine::MenuItem* seasonButton(SeasonSelectionLayer* layer, int season) {
        // Each of the first three menus is a row of three. Season 5 gives row (5 - 1) / 3 = 1 and
        // item (5 - 1) % 3 = 1, the middle of the second row. The fourth menu holds the back
        // button and lies beyond this range.
        const auto menus = childrenOf<engine::Menu>(layer);
        return childrenOf<engine::MenuItem>(menus[static_cast<size_t>((season - 1) / 3)])[static_cast<size_t>((season - 1) % 3)];
    }
};

TEST_F(SeasonSelectionTest, ThePageShowsBackgroundTitleNineSeasonButtonsTheirNumbersAndBack) {
    // Run directly instead of through showSeasons(), which would clear the banner call checked
    // next.
    runner().runWithScene(SeasonSelectionLayer::scene(1));
    auto* layer = runningAs<SeasonSelectionLayer>();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(hostCallNames(), std::vector<std::string>{"showAdBanner"});

    const auto sprites = childrenOf<engine::Sprite>(layer);
    ASSERT_EQ(sprites.size(), 1u);
    EXPECT_EQ(sprites[0]->getPictureName(), "main_bg.png");
    EXPECT_EQ(sprites[0]->getPosition(), (engine::Vec2{240, 400}));
    EXPECT_EQ(sprites[0]->getLocalZOrder(), 0);

    const auto labels = childrenOf<engine::Label>(layer);
    // Asserted because the code below takes labels[9] and then the nine before it.
    ASSERT_EQ(labels.size(), 10u);
    // In drawing order: the nine numbers (z 3), then the title (z 4).
    const engine::Label* title = labels[9];
    EXPECT_EQ(title->getString(), "Pick a Season");
    EXPECT_FLOAT_EQ(title->getFontSize(), 40.0f);
    EXPECT_EQ(title->getAnchorPoint(), (engine::Vec2{0.5f, 1.0f}));
    EXPECT_EQ(title->getPosition(), (engine::Vec2{240, 690}));
    EXPECT_EQ(title->getLocalZOrder(), 4);
    EXPECT_EQ(title->getColor(), (engine::Color3B{255, 255, 255}));

    // Row by row: seasons 1-3, today's levels (the string table has no "daily" here, so the
    // built-in English word), then "?" for the rest.
    const char* texts[] = {"1", "2", "3", "Today", "?", "?", "?", "?", "?"};
    for (int i = 0; i < 9; ++i) {
        const engine::Label* number = labels[static_cast<size_t>(i)];
        const int row = i / 3, column = i % 3;
        SCOPED_TRACE(i);
        EXPECT_EQ(number->getString(), texts[i]);
        EXPECT_FLOAT_EQ(number->getFontSize(), i == 3 ? 30.0f : 60.0f);
        // For i = 4, row and column are both 1, which puts the number at (240, 394), the centre of
        // the page's middle button.
        EXPECT_EQ(number->getPosition(), (engine::Vec2{85.0f + 155.0f * column, 550.0f - 156.0f * row}));
        // The tag counts columns, not seasons, so it repeats in each row: labels 0, 3 and 6 share
        // 1000. A label therefore can't be identified by its tag alone.
        EXPECT_EQ(number->getTag(), 1000 + column);
        EXPECT_EQ(number->getLocalZOrder(), 3);
    }

    const auto menus = childrenOf<engine::Menu>(layer);
    ASSERT_EQ(menus.size(), 4u);
    const float rowY[] = {550, 394, 238};
    // The buttons are 156 apart and the numbers 155, so the outer numbers sit one unit further in,
    // at 85 and 395, and only the middle column matches exactly.
    const float buttonX[] = {84, 240, 396};
    for (int season = 1; season <= 9; ++season) {
        SCOPED_TRACE(season);
        const engine::Menu* row = menus[static_cast<size_t>((season - 1) / 3)];
        EXPECT_EQ(row->getLocalZOrder(), 2);
        EXPECT_EQ(row->getPosition(), (engine::Vec2{240, rowY[(season - 1) / 3]}));
        auto* button = dynamic_cast<engine::ImageMenuItem*>(seasonButton(layer, season));
        ASSERT_NE(button, nullptr);
        // Unlike the labels, each button carries its own season number, 1 to 9, as its tag.
        EXPECT_EQ(button->getTag(), season);
        EXPECT_EQ(button->getWorldPosition(), (engine::Vec2{buttonX[(season - 1) % 3], rowY[(season - 1) / 3]}));
        // Fresh progress: only season 1 and today's levels are open.
        const bool open = season == 1 || season == 4;
        EXPECT_EQ(button->isEnabled(), open);
        EXPECT_EQ(button->getCurrentPictureName(), open ? "season_btn.png" : "season_btn_disabled.png");
    }

    // Menus come in drawing order too: the three rows have z 2, and the back menu with z 4 follows
    // them.
    const engine::Menu* back = menus[3];
    EXPECT_EQ(back->getPosition(), (engine::Vec2{40, 35}));
    EXPECT_EQ(back->getLocalZOrder(), 4);
    const auto backItems = childrenOf<engine::ImageMenuItem>(back);
    ASSERT_EQ(backItems.size(), 1u);
    EXPECT_EQ(backItems[0]->getNormalPictureName(), "back_btn.png");
    EXPECT_EQ(backItems[0]->getTag(), 0);
}

TEST_F(SeasonSelectionTest, WithoutItsBackgroundThePageFailsButTheBannerStillShows) {
    // Removed after SetUp has written it and before the scene is built. The scene then runs
    // without any child, yet the banner has been requested.
    std::filesystem::remove(mAssets.root() / "res" / "main_bg.png");
    runner().runWithScene(SeasonSelectionLayer::scene(1));
    EXPECT_TRUE(runner().getRunningScene()->getChildren().empty());
    EXPECT_EQ(hostCallNames(), std::vector<std::string>{"showAdBanner"});
}

// A page covers 30 levels, and the page opened is the one with the first level not yet cleared: 29
// / 30 + 1 = 1, 30 / 30 + 1 = 2, 70 / 30 + 1 = 3. A season already cleared opens on page 1, as
// season 1 does with 1/70.
TEST_F(SeasonSelectionTest, ChoosingASeasonFadesIntoItsLevelsOnTheLikeliestPage) {
    // Seasons of 150, 100 and 60 levels.
    struct Case {
        int seasonCleared, levelCleared, season, page;
    };
    for (const Case& c : {Case{0, 0, 1, 1}, Case{0, 45, 1, 2}, Case{0, 29, 1, 1}, Case{0, 30, 1, 2},
                          Case{1, 70, 1, 1}, Case{1, 70, 2, 3}, Case{2, 40, 3, 2}}) {
        SCOPED_TRACE(testing::Message() << "cleared " << c.seasonCleared << "/" << c.levelCleared << " season "
                                        << c.season);
        // Stack and progress persist between cases, so each case sets all of them before building
        // the page.
        MyGame::clearSceneStack();
        MyGame::setSeasonCleared(c.seasonCleared);
        MyGame::setLevelCleared(c.levelCleared);
        SeasonSelectionLayer* layer = showSeasons();
        ASSERT_NE(layer, nullptr);
        press(seasonButton(layer, c.season));

        EXPECT_TRUE(runner().isInTransition());
        // The level selection is already the running layer while the fade is still going on, so it
        // can be checked without waiting.
        auto* levels = runningAs<LevelSelectionLayer>();
        ASSERT_NE(levels, nullptr);
        EXPECT_EQ(levels->getSeason(), c.season);
        EXPECT_EQ(levels->getPage(), c.page);
        EXPECT_EQ(playedEffects(), std::vector<std::string>{MENU_SOUND});
        ASSERT_EQ(MyGame::getSceneStack().size(), 1u);
        EXPECT_EQ(MyGame::getSceneStack()[0]->sceneName, "SeasonSelectionLayer");
        // The record keeps the season that was pressed, not the one cleared last.
        EXPECT_EQ(MyGame::getSceneStack()[0]->season, c.season);
        EXPECT_EQ(MyGame::getSceneStack()[0]->level, 0);
        // Ends the fade before the next case shows a new scene.
        wait(0.3);
    }
}

// A season whose levels are all locked looks closed and opens nothing; clearing the season before
// it opens it.
TEST_F(SeasonSelectionTest, ASeasonOpensOnlyOnceTheOneBeforeItIsCleared) {
    for (int cleared = 0; cleared <= 2; ++cleared) {
        SCOPED_TRACE(cleared);
        MyGame::setSeasonCleared(cleared);
        SeasonSelectionLayer* layer = showSeasons();
        ASSERT_NE(layer, nullptr);
        const auto labels = childrenOf<engine::Label>(layer);
        for (int season = 1; season <= 3; ++season) {
            // With one season cleared, seasons 1 and 2 are open and 3 is closed.
            const bool open = season <= cleared + 1;
            EXPECT_EQ(seasonButton(layer, season)->isEnabled(), open) << season;
            // The colour test is compared with open as a truth value, so one line checks both that
            // open seasons are white and that closed ones are not.
            EXPECT_EQ(labels[static_cast<size_t>(season - 1)]->getColor() == (engine::Color3B{255, 255, 255}), open)
                << season;
        }
        // With two cleared, all three built-in seasons are open, so there is no closed one left to
        // press.
        if (cleared < 2) {
            press(seasonButton(layer, cleared + 2));
            // The same pointer, not just the same class: the page wasn't even rebuilt.
            EXPECT_EQ(runningAs<SeasonSelectionLayer>(), layer) << "a closed season opens nothing";
            EXPECT_TRUE(playedEffects().empty());
        }
    }
}

TEST_F(SeasonSelectionTest, ThePlaceholderSeasonsIgnoreTouches) {
    SeasonSelectionLayer* layer = showSeasons();
    ASSERT_NE(layer, nullptr);
    // Starts at 5 because 4 is today's button, which does open.
    for (int season = 5; season <= 9; ++season) press(seasonButton(layer, season));
    EXPECT_EQ(runningAs<SeasonSelectionLayer>(), layer);
    EXPECT_FALSE(runner().isInTransition());
    EXPECT_TRUE(playedEffects().empty());
    EXPECT_TRUE(MyGame::getSceneStack().empty());
}

// Today's button is open on fresh progress and fades into today's levels; their back button
// returns here.
TEST_F(SeasonSelectionTest, TodayOpensTodaysLevelsAndBackReturns) {
    // Replaces the fixture's string table, which has no "daily", before the page is built. The
    // label must then show the translated word instead of the built-in one.
    mAssets.write("strings.xml", R"(<?xml version="1.0" encoding="utf-8"?>
<resources><string name="season">Pick a Season</string><string name="daily">Heute</string></resources>
)");
    SeasonSelectionLayer* layer = showSeasons();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(childrenOf<engine::Label>(layer)[3]->getString(), "Heute");
    press(seasonButton(layer, 4));
    EXPECT_TRUE(runner().isInTransition());
    auto* daily = runningAs<DailySelectionLayer>();
    ASSERT_NE(daily, nullptr);
    EXPECT_EQ(playedEffects(), std::vector<std::string>{MENU_SOUND});
    ASSERT_EQ(MyGame::getSceneStack().size(), 1u);
    // Today's levels are entered like a season, leaving a single record of this page, which the
    // back button uses up below.
    EXPECT_EQ(MyGame::getSceneStack()[0]->sceneName, "SeasonSelectionLayer");
    wait(0.3);

    // The back button is the first menu's item; the second menu holds the day arrows.
    const auto menus = childrenOf<engine::Menu>(daily);
    ASSERT_EQ(menus.size(), 2u);
    press(childrenOf<engine::MenuItem>(menus[0])[0]);
    EXPECT_NE(runningAs<SeasonSelectionLayer>(), nullptr);
    EXPECT_TRUE(MyGame::getSceneStack().empty());
}

TEST_F(SeasonSelectionTest, BackReturnsToTheMainMenuAndEmptiesTheStack) {
    // The page is shown directly, not reached through the main menu, so the record the menu would
    // have left is pushed by hand. Back needs it to know where to return.
    MyGame::pushScene("MainMenuLayer", 0, 0);
    SeasonSelectionLayer* layer = showSeasons();
    ASSERT_NE(layer, nullptr);
    press(childrenOf<engine::MenuItem>(childrenOf<engine::Menu>(layer)[3])[0]);
    EXPECT_NE(runningAs<MainMenuLayer>(), nullptr);
    // Going back switches at once, without the fade used on the way forward.
    EXPECT_FALSE(runner().isInTransition());
    EXPECT_TRUE(MyGame::getSceneStack().empty());
    EXPECT_EQ(playedEffects(), std::vector<std::string>{CLICK});
}

}  // namespace
