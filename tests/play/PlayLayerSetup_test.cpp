// The play scene's set-up per mode: bottom menu and its states, title, star points, scores and
// stars, dot labels, the advertisement calls, failed set-ups, and the help guides.

#include <gtest/gtest.h>

#include "Levels.h"
#include "play/HelpManager.h"

namespace {

using Names = std::vector<std::string>;

// Opens levels in the three modes and compares the freshly built scene with what the mode and the
// progress call for. Menus, labels and guides are judged from the state found at opening, so tests
// set progress, scores and season files first and open the level afterwards.
class SetupTest : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        // Twenty levels let tests open numbers as high as 15 in both normal seasons.
        for (int season : {1, 2}) writeSeason(season, false, levels::repeat(levels::triangle(), 20));
        // Three stored custom levels make number 4 the first new one, which has nothing to delete.
        writeSeason(2, true, levels::repeat(levels::triangle(), 3));
    }
    static std::vector<std::string> labelTexts(engine::Node* layer) {
        std::vector<std::string> texts;
        for (const auto& child : layer->getChildren())
            if (auto* label = dynamic_cast<engine::Label*>(child.get())) texts.push_back(label->getString());
        return texts;
    }
    // Searches the direct children for an exact text. The nullptr for no match is also used to
    // show that a display is absent in a mode.
    static engine::Label* labelWithText(engine::Node* layer, const std::string& text) {
        for (const auto& child : layer->getChildren())
            if (auto* label = dynamic_cast<engine::Label*>(child.get()); label && label->getString() == text)
                return label;
        return nullptr;
    }
};

TEST_F(SetupTest, EachModeHasItsMenuWithItsStates) {
    struct Case {
        const char* name;
        MyGameMode mode;
        // The level count applies to the season in progress. With one season and five levels
        // cleared, level 6 of season 1 counts as cleared, while level 6 of season 2 does not.
        int season, level, seasonsCleared, levelsCleared;
        Names items;
    };
    const Names normalShareable{"back_btn.png", "level_reset.png", "share_btn.png", "solution.png", "hint.png"};
    const Names normalLocked{"back_btn.png", "level_reset.png", "share_btn_disabled.png", "solution.png", "hint.png"};
    const Case cases[] = {
        {"season in progress, cleared level", MODE_NORMAL, 2, 5, 1, 5, normalShareable},
        {"season in progress, next level", MODE_NORMAL, 2, 6, 1, 5, normalLocked},
        {"a cleared season", MODE_NORMAL, 1, 6, 1, 5, normalShareable},
        {"master", MODE_MASTER, 1, 1, 3, 0, normalLocked},
        {"custom, stored level", MODE_CUSTOM, 2, 3, 0, 0,
         {"back_btn.png", "level_reset.png", "solution.png", "level_edit.png", "level_copy.png", "level_delete.png"}},
        {"custom, new level", MODE_CUSTOM, 2, 4, 0, 0,
         {"back_btn.png", "level_reset.png", "solution.png", "level_edit.png", "level_copy.png",
          "level_delete_disabled.png"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Progress is set before open(), since it decides whether the share item comes up enabled.
        MyGame::setSeasonCleared(c.seasonsCleared);
        MyGame::setLevelCleared(c.levelsCleared);
        ASSERT_NE(open(c.mode, c.season, c.level), nullptr);
        engine::Node* menu = bottomMenu();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->getLocalZOrder(), 1);
        EXPECT_EQ(itemNames(menu), c.items);
        // One row centred on (240, 35).
        const auto& items = menu->getChildren();
        const engine::Vec2 first = items.front()->getWorldPosition();
        const engine::Vec2 last = items.back()->getWorldPosition();
        // The midpoint between the outer items is the centre of the row, however many items the
        // mode has.
        EXPECT_FLOAT_EQ((first.x + last.x) / 2.0f, 240.0f);
        EXPECT_FLOAT_EQ(first.y, 35.0f);
        const float step = items[1]->getWorldPosition().x - first.x;
        // Five items stand 100 units apart and the six of custom mode 80. Both rows are 400 units
        // long, from x 40 to x 440.
        EXPECT_FLOAT_EQ(step, 60.0f + (c.mode == MODE_CUSTOM ? 20.0f : 40.0f));
    }
}

TEST_F(SetupTest, TitleAndDisplaysFollowTheMode) {
    // The numbers are above 999 so that the thousands separators in the labels are checked as
    // well.
    MyGame::setHeldStarPoint(12345);
    MyGame::setHighScore(2500);
    MyGame::setScore(1300);

    PlayLayer* layer = open(MODE_NORMAL, 1, 10);
    ASSERT_NE(layer, nullptr);
    engine::Label* title = labelWithText(layer, "S1-10");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getPosition(), (engine::Vec2{240, 90}));
    EXPECT_FLOAT_EQ(title->getFontSize(), 24.0f);
    engine::Label* held = labelWithText(layer, "12,345");
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->getAnchorPoint().x, 0.0f);
    // With its anchor at the left edge, the text starts at 52 and grows away from the icon as the
    // number gets longer.
    EXPECT_FLOAT_EQ(held->getPosition().x, 30.0f + 15.0f + 7.0f);  // right of the 30-unit star icon
    EXPECT_EQ(held->getColor(), (engine::Color3B{255, 200, 0}));
    int stars = 0;
    for (const auto& child : layer->getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child.get());
        // The icon beside the star points is the same picture, so it is left out by its anchor.
        // The three others are expected at 400, 435 and 470, in child order.
        if (sprite == nullptr || sprite->getPictureName() != "star.png" || sprite->getAnchorPoint().x != 1.0f) continue;
        EXPECT_FLOAT_EQ(sprite->getPosition().x, 400.0f + 35.0f * static_cast<float>(stars));
        ++stars;
    }
    EXPECT_EQ(stars, 3);
    EXPECT_EQ(labelWithText(layer, "Score: 1,300"), nullptr);

    layer = open(MODE_MASTER, 2, 15);
    ASSERT_NE(labelWithText(layer, "S2-15"), nullptr);
    engine::Label* score = labelWithText(layer, "Score: 1,300");
    engine::Label* high = labelWithText(layer, "Hi-Score: 2,500");
    ASSERT_NE(score, nullptr);
    ASSERT_NE(high, nullptr);
    EXPECT_EQ(score->getPosition(), (engine::Vec2{470, 90}));
    EXPECT_EQ(high->getPosition(), (engine::Vec2{470, 710}));
    // Anchored at the right edge, so a longer score grows to the left and still ends at 470.
    EXPECT_EQ(score->getAnchorPoint(), (engine::Vec2{1.0f, 0.5f}));
    EXPECT_EQ(score->getColor(), (engine::Color3B{255, 0, 0}));

    // The custom season has three levels, but the scene opens with number 7 in its title all the
    // same.
    layer = open(MODE_CUSTOM, 2, 7);
    ASSERT_NE(labelWithText(layer, "C2-7"), nullptr);
    EXPECT_EQ(labelWithText(layer, "Score: 1,300"), nullptr);
    int customStars = 0;
    for (const auto& child : layer->getChildren())
        if (auto* s = dynamic_cast<engine::Sprite*>(child.get()); s && s->getPictureName() == "star.png") ++customStars;
    EXPECT_EQ(customStars, 1);  // only the icon
}

TEST_F(SetupTest, TheBoardStartsIdleWithItsLabelsHidden) {
    PlayLayer* layer = open(MODE_NORMAL, 1, 3);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getLevelData().getDots().size(), 3u);
    EXPECT_EQ(layer->getOrgLevelData().getLines().size(), 3u);
    EXPECT_FALSE(layer->isEditMode());
    EXPECT_EQ(layer->getCurrDot(), nullptr);
    EXPECT_FALSE(layer->isShowingSolution());
    // "1" is the text the step label starts with, before a guided stroke has changed it.
    for (const char* text : {"H", "S", "1"}) {
        engine::Label* label = labelWithText(layer, text);
        ASSERT_NE(label, nullptr) << text;
        EXPECT_FALSE(label->isVisible()) << text;
        EXPECT_EQ(label->getLocalZOrder(), 6);
    }
    // The grid is not drawn in play: only the three level lines.
    mRenderer->clear();
    // Draws a single frame into the emptied recording, so the count below is not mixed with
    // earlier frames.
    runner().drawFrame();
    int lines = 0;
    for (const auto& polygon : mRenderer->polygons())
        if (polygon.color == engine::Color4F{0.75f, 0.75f, 0.75f, 1.0f}) ++lines;
    EXPECT_EQ(lines, 3);
    // The total equals the number of level lines, which rules out polygons of another colour.
    EXPECT_EQ(mRenderer->polygons().size(), 3u);
}

TEST_F(SetupTest, HintAndStartLabelsStandOutOnTheirDot) {
    const tLevelText level{{{0, DOT_NORMAL, 28}, {1, DOT_WARP, 30}, {2, DOT_TRIGGER_DIR, 32}, {3, DOT_TRIGGER_PATH, 34}},
                           {},
                           {}};
    // One level with a dot of each type used here and no lines, as only the labels are under test.
    writeSeason(1, false, {level});
    PlayLayer* layer = open(MODE_NORMAL, 1, 1);
    engine::Label* hint = labelWithText(layer, "H");
    engine::Label* start = labelWithText(layer, "S");
    ASSERT_NE(hint, nullptr);
    ASSERT_NE(start, nullptr);
    // Red, blue, white and white, in the order of the positions. (pos - 28) / 2 turns 28, 30, 32
    // and 34 into the indices 0 to 3.
    const engine::Color3B expected[] = {{255, 0, 0}, {0, 0, 255}, {255, 255, 255}, {255, 255, 255}};
    for (int pos : {28, 30, 32, 34}) {
        // The level data is handed out as const, while the label methods take a pointer to a
        // mutable dot.
        tDotData* dot = const_cast<tDotData*>(layer->getLevelData().findDotByPos(pos));
        // The start label is shown first on purpose: the hint shown after it must hide it again.
        layer->showInitDotLabel(dot);
        layer->showHintLabel(dot);
        EXPECT_EQ(hint->getColor(), expected[(pos - 28) / 2]) << pos;
        EXPECT_EQ(hint->getPosition(), cell(pos));
        EXPECT_TRUE(hint->isVisible());
        EXPECT_FALSE(start->isVisible());
    }
    layer->showInitDotLabel(nullptr);  // nothing for no dot
    // A real dot would have replaced "H" with "S", so the hint still being visible shows that
    // nothing was done.
    EXPECT_TRUE(hint->isVisible());
}

TEST_F(SetupTest, FullPageAdvertisementsArePreloadedOnEveryFifthLevelAndTheBannerComesLast) {
    for (int level : {4, 5, 6, 10, 15}) {
        // The scene is built directly here and not through open(), so the mode has to be set by
        // hand.
        MyGame::setGameMode(MODE_NORMAL);
        // Cleared before the scene is built, because the calls of interest are made during its
        // set-up.
        mHostLines.clear();
        runner().runWithScene(PlayLayer::scene(1, level));
        const auto calls = hostCalls();
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.back(), "showAdBanner") << level;
        const bool preloaded = std::find(calls.begin(), calls.end(), "loadAdFullPage") != calls.end();
        EXPECT_EQ(preloaded, level % 5 == 0) << level;
    }
}

TEST_F(SetupTest, AFailedSetUpGivesAnEmptySceneAndAnUnreadableLevelAnEmptyBoard) {
    // Without the pictures the layer cannot be built.
    installFiles(false);
    MyGame::setGameMode(MODE_NORMAL);
    auto scene = PlayLayer::scene(1, 1);
    ASSERT_NE(scene, nullptr);
    // The caller still gets a scene it can run, but without a play layer in it. The banner is
    // requested even so.
    EXPECT_TRUE(scene->getChildren().empty());
    ASSERT_FALSE(hostCalls().empty());
    EXPECT_EQ(hostCalls().back(), "showAdBanner");

    installFiles(true);
    // Season 9 was not written. Unlike missing pictures, a missing level still gives a working
    // layer with its menu.
    PlayLayer* layer = open(MODE_CUSTOM, 9, 1);
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->getLevelData().getDots().empty());
    EXPECT_NE(bottomMenu(), nullptr);
}

// Takes over the seasons and label lookups and gives the guide tests a suite name of their own.
class HelpTest : public SetupTest {};

TEST_F(HelpTest, TheGuideShowsOnTheFirstVisitOfTheLevelsThatIntroduceSomething) {
    struct Case {
        int seasonsCleared, levelsCleared, season, level;
        const char* key;  // null: no guide
    };
    // A guide needs a level that introduces something and is not yet cleared. Level 41 has one
    // after 40 cleared levels but not after 50, and level 81 has none once season 1 is finished.
    const Case cases[] = {
        {0, 0, 1, 1, "HELP_GUIDE1"},  {0, 1, 1, 1, nullptr},          {0, 1, 1, 2, "HELP_GUIDE2"},
        {0, 50, 1, 41, nullptr},      {0, 50, 1, 61, "HELP_ONE_SIDE_LINE"}, {0, 0, 1, 3, nullptr},
        {1, 0, 2, 1, "HELP_TRIGGER_PATH_DOT"}, {1, 0, 1, 81, nullptr}, {0, 80, 1, 81, "HELP_WARP_DOT"},
        {0, 90, 1, 91, "HELP_TRIGGER_DIR_DOT"}, {0, 40, 1, 41, "HELP_DOUBLE_LINE"},
    };
    for (const Case& c : cases) {
        MyGame::setSeasonCleared(c.seasonsCleared);
        MyGame::setLevelCleared(c.levelsCleared);
        EXPECT_EQ(HelpManager::isNeedHelp(c.season, c.level), c.key != nullptr)
            << c.season << "-" << c.level << " after " << c.seasonsCleared << "/" << c.levelsCleared;
        if (c.key != nullptr) {
            EXPECT_EQ(HelpManager::getMsg(c.season, c.level), MyGame::getResString(c.key, "?"));
        }
    }
    // Level 3 introduces nothing, so asking for its message gives the fallback text and not an
    // empty string.
    EXPECT_EQ(HelpManager::getMsg(1, 3), "UNKNOWN level to SHOW HELP");
}

TEST_F(HelpTest, TheGuideLabelSitsAboveTheBoardInNormalModeOnly) {
    PlayLayer* layer = open(MODE_NORMAL, 1, 1);
    auto* guide = dynamic_cast<engine::Label*>(layer->getChildByTag(HelpManager::TAG_HELP));
    ASSERT_NE(guide, nullptr);
    // The label shows the text after balancedText() has worked on it, so the expected string must
    // go through the same call.
    EXPECT_EQ(guide->getString(), HelpManager::balancedText(MyGame::getResString("HELP_GUIDE1", "")));
    EXPECT_EQ(guide->getPosition(), (engine::Vec2{240, 260}));
    // The anchor puts the point at the top edge: with a height of 128 the text area covers y from
    // 132 to 260.
    EXPECT_EQ(guide->getAnchorPoint(), (engine::Vec2{0.5f, 1.0f}));
    EXPECT_FLOAT_EQ(guide->getFontSize(), 17.0f);
    EXPECT_FLOAT_EQ(guide->getArea().width, 441.6f);
    EXPECT_FLOAT_EQ(guide->getArea().height, 128.0f);
    EXPECT_EQ(guide->getLocalZOrder(), 1);

    // Clearing the level does not take the guide away; replaying it later shows none.
    stroke({28, 32, 80, 28});
    EXPECT_NE(layer->getChildByTag(HelpManager::TAG_HELP), nullptr);
    // The clear has raised the progress to 1, so level 1 no longer needs its guide.
    EXPECT_EQ(open(MODE_NORMAL, 1, 1)->getChildByTag(HelpManager::TAG_HELP), nullptr);
    // After one cleared level, level 2 would show a guide in normal mode. Its absence is therefore
    // due to master mode.
    EXPECT_EQ(open(MODE_MASTER, 1, 2)->getChildByTag(HelpManager::TAG_HELP), nullptr);

    // A string table without the key shows the fallback text; hideHelp removes the guide.
    std::ofstream(mRoot / "res" / "strings.xml") << "<resources><string name=\"other\">x</string></resources>";
    // Opened after the string table was replaced, so the message has to be looked up in the new
    // one, where its key is missing.
    layer = open(MODE_NORMAL, 1, 2);
    guide = dynamic_cast<engine::Label*>(layer->getChildByTag(HelpManager::TAG_HELP));
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->getString(), "UNKNOWN level to SHOW HELP");
    HelpManager::hideHelp(layer);
    EXPECT_EQ(layer->getChildByTag(HelpManager::TAG_HELP), nullptr);
    HelpManager::showHelp(nullptr, 1, 1);  // no layer: nothing
}

}  // namespace
