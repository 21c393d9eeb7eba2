/*
 * Builds the main menu scene with generated pictures and checks its layout, its switches and where
 * its buttons lead. Tests set the MyGame settings first, call show() to run the scene and forget
 * what building it produced, then press items and compare the recorded sounds, host lines, stored
 * values and scene stack. The settings are game-wide rather than per scene, so they are reset
 * before and after each test. Nodes are looked up again from the running scene on each access, by
 * their order among their siblings.
 */
#include <gtest/gtest.h>

#include "support/SceneFixture.h"
#include "support/LabelText.h"
#include "engine/ImageMenuItem.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/ToggleItem.h"
#include "play/PlayLayer.h"
#include "ui/LevelSelectionLayer.h"
#include "ui/MainMenuLayer.h"
#include "ui/SeasonSelectionLayer.h"

namespace {

// Items are reached by their place in the layer: menus()[0] holds the mode buttons and menus()[1]
// the option buttons. A change in the order of the menus or of their items changes what these
// helpers return.
class MainMenuTest : public SceneFixture {
protected:
    // The base fixture goes first, then the game state is reset, so a setting changed by one test
    // can't leak into the next. The button heights and widths matter: the layout test derives its
    // item positions from 60-unit sides.
    void SetUp() override {
        SceneFixture::SetUp();
        MyGame::resetStateForTests();
        writePicture("main_bg.png", 480, 800);
        writePicture("main_title.png", 300, 120);
        for (const char* name : {"start_normal", "start_master", "start_custom", "start_ranking"})
            writeButton(name, 200, 60);
        for (const char* name : {"speaker_on", "speaker_off", "vibrator_on", "vibrator_off", "shapes_on",
                                 "shapes_off", "cloud_btn", "email_btn", "power"})
            writeButton(name, 60, 60);
        writePlayScenePictures();
    }
    // Undoes SetUp in reverse: the game state is reset while the base fixture is still up.
    void TearDown() override {
        MyGame::resetStateForTests();
        SceneFixture::TearDown();
    }

    // The short wait lets the scene run before the records are cleared, so a later exact
    // comparison sees just what the test itself caused. The banner call made while building is
    // dropped too; a test that wants it must run the scene directly.
    MainMenuLayer* show() {
        runner().runWithScene(MainMenuLayer::scene());
        wait(0.1);
        mHostLines.clear();
        mAudio->clear();
        return menu();
    }
    // The layer is the first child of the running scene. Returns null with no scene, with an empty
    // scene, or when that child is of another class, as it is once a mode button has led
    // elsewhere.
    static MainMenuLayer* menu() {
        engine::Scene* scene = runner().getRunningScene();
        if (scene == nullptr || scene->getChildren().empty()) return nullptr;
        return dynamic_cast<MainMenuLayer*>(scene->getChildren().front().get());
    }
    // The layer's children of one kind, in drawing order.
    template <class T>
    static std::vector<T*> childrenOf(engine::Node* node) {
        // The pointers don't own the nodes, so they are good just as long as the parent keeps its
        // children. An item of a derived class matches too, which is how toggles and image items
        // both count as MenuItem.
        std::vector<T*> found;
        for (const auto& child : node->getChildren())
            if (auto* c = dynamic_cast<T*>(child.get())) found.push_back(c);
        return found;
    }
    static std::vector<engine::Menu*> menus() { return childrenOf<engine::Menu>(menu()); }
    // The index isn't checked, and neither is menu() for null, so the main menu must be the
    // running scene and the index must exist.
    static engine::MenuItem* modeButton(int index) { return childrenOf<engine::MenuItem>(menus()[0])[index]; }
    static engine::MenuItem* optionButton(int index) { return childrenOf<engine::MenuItem>(menus()[1])[index]; }
    // An item's own position is relative to its menu, while a tap needs scene coordinates. The
    // first mode button sits at (0, 93) in a menu at (240, 300), so the tap lands at (240, 393).
    static void press(engine::MenuItem* item) {
        const engine::Vec2 at = item->getWorldPosition();
        tap(at.x, at.y);
    }
};

TEST_F(MainMenuTest, EveryNodeHasItsPlacePictureAndText) {
    MainMenuLayer* layer = show();
    ASSERT_NE(layer, nullptr);
    const auto sprites = childrenOf<engine::Sprite>(layer);
    // The count is asserted, not just expected, because the lines after it index into the list.
    ASSERT_EQ(sprites.size(), 2u);
    EXPECT_EQ(sprites[0]->getPictureName(), "main_bg.png");
    EXPECT_EQ(sprites[0]->getPosition(), (engine::Vec2{240, 400}));
    EXPECT_EQ(sprites[0]->getLocalZOrder(), 0);
    EXPECT_EQ(sprites[1]->getPictureName(), "main_title.png");
    EXPECT_EQ(sprites[1]->getPosition(), (engine::Vec2{240, 615}));
    EXPECT_EQ(sprites[1]->getLocalZOrder(), 1);

    const auto labels = childrenOf<engine::Label>(layer);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0]->getString(), "v1.0.0");
    EXPECT_EQ(labels[0]->getFontName(), "DroidSans");
    EXPECT_FLOAT_EQ(labels[0]->getFontSize(), 23.0f);
    EXPECT_EQ(labels[0]->getColor(), (engine::Color3B{255, 255, 255}));
    EXPECT_EQ(labels[0]->getPosition(), (engine::Vec2{240, 480}));
    EXPECT_EQ(labels[0]->getLocalZOrder(), 4);

    ASSERT_EQ(menus().size(), 2u);
    engine::Menu* modes = menus()[0];
    EXPECT_EQ(modes->getPosition(), (engine::Vec2{240, 300}));
    EXPECT_EQ(modes->getLocalZOrder(), 2);
    // Four 60-unit buttons 2 units apart: 246 high, centred on the menu.
    const std::vector<std::pair<std::string, float>> modeButtons = {
        {"start_normal.png", 93}, {"start_master.png", 31}, {"start_custom.png", -31}, {"start_ranking.png", -93}};
    // Half of 246 is 123, less half a button gives 93 for the topmost centre; each next one is 60
    // + 2 = 62 lower: 93, 31, -31, -93.
    ASSERT_EQ(modes->getChildren().size(), modeButtons.size());
    for (size_t i = 0; i < modeButtons.size(); ++i) {
        auto* item = dynamic_cast<engine::ImageMenuItem*>(modeButton(static_cast<int>(i)));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->getNormalPictureName(), modeButtons[i].first);
        EXPECT_EQ(item->getTag(), 0);
        EXPECT_EQ(item->getPosition(), (engine::Vec2{0, modeButtons[i].second})) << modeButtons[i].first;
    }

    engine::Menu* options = menus()[1];
    EXPECT_EQ(options->getPosition(), (engine::Vec2{240, 72}));
    EXPECT_EQ(options->getLocalZOrder(), 2);
    // Six 60-unit buttons 14 units apart: 430 wide, centred on the menu.
    const std::vector<std::pair<std::string, float>> optionButtons = {
        {"speaker_on.png", -185}, {"vibrator_on.png", -111}, {"shapes_off.png", -37}, {"cloud_btn.png", 37},
        {"email_btn.png", 111}, {"power.png", 185}};
    // Half of 430 is 215, less half a button gives 185 for the outer centres; the step is 60 + 14
    // = 74, so -185, -111, -37 and their mirror images.
    ASSERT_EQ(options->getChildren().size(), optionButtons.size());
    for (size_t i = 0; i < optionButtons.size(); ++i) {
        engine::MenuItem* item = optionButton(static_cast<int>(i));
        // The current picture is compared because the first three items are toggles showing one of
        // two states. With freshly reset settings that means speaker on, vibration on and shapes
        // off.
        EXPECT_EQ(item->getCurrentPictureName(), optionButtons[i].first);
        EXPECT_EQ(item->getPosition(), (engine::Vec2{optionButtons[i].second, 0})) << optionButtons[i].first;
    }
    EXPECT_NE(dynamic_cast<engine::ToggleItem*>(optionButton(0)), nullptr);
    EXPECT_NE(dynamic_cast<engine::ToggleItem*>(optionButton(1)), nullptr);
    EXPECT_NE(dynamic_cast<engine::ToggleItem*>(optionButton(2)), nullptr);
}

TEST_F(MainMenuTest, BuildingTheMenuShowsTheBannerAndTheSwitchesFollowTheSettings) {
    MyGame::setSpeakerOn(false);
    MyGame::setVibratorOn(true);
    // Runs the scene without show(), which would clear the host lines and with them the banner
    // call checked here.
    runner().runWithScene(MainMenuLayer::scene());
    EXPECT_EQ(mHostLines, std::vector<std::string>{R"({"host":"showAdBanner","args":[]})"});
    EXPECT_EQ(optionButton(0)->getCurrentPictureName(), "speaker_off.png");
    EXPECT_EQ(optionButton(1)->getCurrentPictureName(), "vibrator_on.png");
}

// The sound follows the state after the press: switching on plays the click, switching off stays
// silent.
TEST_F(MainMenuTest, SpeakerSwitchSavesAndIsHeardOnlyWhenSwitchedOn) {
    MyGame::setSpeakerOn(false);
    show();
    press(optionButton(0));
    EXPECT_EQ(optionButton(0)->getCurrentPictureName(), "speaker_on.png");
    // The fallback passed to getBool is the opposite of the expected value, so a setting that was
    // never stored fails the check instead of passing by default.
    EXPECT_TRUE(engine::KeyValueStore::current().getBool("gSpeakerOn", false));
    EXPECT_EQ(playedEffects(), std::vector<std::string>{"click.wav"});

    mAudio->clear();
    press(optionButton(0));
    EXPECT_EQ(optionButton(0)->getCurrentPictureName(), "speaker_off.png");
    EXPECT_FALSE(MyGame::isSpeakerOn());
    EXPECT_FALSE(engine::KeyValueStore::current().getBool("gSpeakerOn", true));
    EXPECT_TRUE(playedEffects().empty());
}

TEST_F(MainMenuTest, WithoutASoundDeviceTheSpeakerShowsOffAndKeepsThePlayersSetting) {
    MyGame::setSpeakerOn(true);
    // The audio service is replaced before the scene is built. mAudio is repointed to the new
    // engine so that show() clears the one in use.
    mAudio = mServices.setAudio(std::make_unique<engine::SilentAudioEngine>(/*noDevice=*/true));
    show();
    EXPECT_EQ(optionButton(0)->getCurrentPictureName(), "speaker_off_disabled.png");
    EXPECT_FALSE(optionButton(0)->isEnabled());
    // Pressing the disabled switch must leave the stored choice alone; what it shows and what the
    // player chose differ here.
    press(optionButton(0));
    EXPECT_TRUE(MyGame::isSpeakerOn()) << "the setting waits for a start with sound";
}

TEST_F(MainMenuTest, VibrationSwitchWithTheSpeakerOffIsSilentButStillSaves) {
    MyGame::setSpeakerOn(false);
    MyGame::setVibratorOn(true);
    show();
    press(optionButton(1));
    EXPECT_EQ(optionButton(1)->getCurrentPictureName(), "vibrator_off.png");
    EXPECT_FALSE(MyGame::isVibratorOn());
    EXPECT_FALSE(engine::KeyValueStore::current().getBool("gVibratorOn", true));
    EXPECT_TRUE(playedEffects().empty());

    // The second half repeats the press with the speaker on, which shows that the click depends on
    // the speaker setting and not on the vibration state.
    MyGame::setSpeakerOn(true);
    press(optionButton(1));
    EXPECT_TRUE(engine::KeyValueStore::current().getBool("gVibratorOn", false));
    EXPECT_EQ(playedEffects(), std::vector<std::string>{"click.wav"});
}

TEST_F(MainMenuTest, ShapesSwitchSavesTheSettingAndSaysWhatItDid) {
    MyGame::setShapesOn(false);
    show();
    press(optionButton(2));
    EXPECT_EQ(optionButton(2)->getCurrentPictureName(), "shapes_on.png");
    EXPECT_TRUE(MyGame::isShapesOn());
    EXPECT_TRUE(engine::KeyValueStore::current().getBool("gShapesOn", false));
    EXPECT_EQ(playedEffects(), std::vector<std::string>{"click.wav"});
    // The message is searched for in the label text under the layer, because the toast isn't one
    // of the layer's fixed nodes.
    EXPECT_TRUE(labelTextUnder(menu()).find("Bold shapes on") != std::string::npos);

    wait(2.1, 0.1);  // the toast holds the menu's touches while it shows
    press(optionButton(2));
    EXPECT_FALSE(MyGame::isShapesOn());
    EXPECT_FALSE(engine::KeyValueStore::current().getBool("gShapesOn", true));
    EXPECT_TRUE(labelTextUnder(menu()).find("Bold shapes off") != std::string::npos);
}

TEST_F(MainMenuTest, ServiceButtonsPlayTheirSoundThenCallTheHost) {
    struct Case {
        bool modeMenu;
        int index;
        const char* effect;
        const char* hostLine;
    };
    for (const Case& c : {Case{true, 3, "menu_sel.mp3", R"({"host":"showRankingPage","args":[]})"},
                          Case{false, 3, "click.wav", R"({"host":"showCloudPage","args":[]})"},
                          Case{false, 4, "click.wav", R"({"host":"sendFeedback","args":[]})"}}) {
        // Each case starts from a fresh scene with empty records, since the comparisons below are
        // exact and would otherwise include the sounds and host lines of the case before.
        show();
        press(c.modeMenu ? modeButton(c.index) : optionButton(c.index));
        EXPECT_EQ(playedEffects(), std::vector<std::string>{c.effect}) << c.hostLine;
        EXPECT_EQ(mHostLines, std::vector<std::string>{c.hostLine});
        // These buttons hand over to the host and leave the menu as the current scene.
        EXPECT_TRUE(MyGame::isMainScene());
    }
}

// With the first press at 0 s and the second at 0.1 s, nothing has been sent at 0.15 s, one
// request at 0.25 s and two at 0.35 s. The second press neither restarts the first delay nor is
// swallowed by it.
TEST_F(MainMenuTest, PowerAsksForTheExitDialogAfterAFifthOfASecondEachTime) {
    show();
    const std::string exitLine = R"({"host":"showExitDlg","args":[]})";
    press(optionButton(5));
    EXPECT_EQ(playedEffects(), std::vector<std::string>{"click.wav"});
    wait(0.1, 0.05);
    press(optionButton(5));
    wait(0.05, 0.05);
    EXPECT_TRUE(mHostLines.empty());
    wait(0.1, 0.05);  // 0.25 s after the first press
    EXPECT_EQ(mHostLines, std::vector<std::string>{exitLine});
    wait(0.1, 0.05);  // 0.25 s after the second
    EXPECT_EQ(mHostLines, (std::vector<std::string>{exitLine, exitLine}));
    EXPECT_FALSE(runner().isMainLoopEnded());  // the menu never ends the game itself
    EXPECT_NE(menu(), nullptr);
}

TEST_F(MainMenuTest, EachModeStartFadesIntoItsFirstSceneAndPushesTheMenu) {
    struct Case {
        int button;
        MyGameMode mode;
        const char* sceneClass;
    };
    for (const Case& c : {Case{0, MODE_NORMAL, "SeasonSelectionLayer"}, Case{1, MODE_MASTER, "PlayLayer"},
                          Case{2, MODE_CUSTOM, "LevelSelectionLayer"}}) {
        // The stack outlives the scenes, so it is emptied for each case; otherwise the size check
        // below would count the record of the case before.
        MyGame::clearSceneStack();
        // Starts from a mode other than the expected one, so the later check can pass only if the
        // press set it.
        MyGame::setGameMode(c.mode == MODE_CUSTOM ? MODE_NORMAL : MODE_CUSTOM);
        MyGame::setScore(1234);
        show();
        press(modeButton(c.button));
        EXPECT_EQ(playedEffects(), std::vector<std::string>{"menu_sel.mp3"});
        EXPECT_EQ(MyGame::getGameMode(), c.mode);
        // Starting master mode resets the score to 0, while the other two leave the 1234 set above
        // untouched.
        EXPECT_EQ(MyGame::getScore(), c.mode == MODE_MASTER ? 0 : 1234);
        EXPECT_TRUE(runner().isInTransition());
        ASSERT_EQ(MyGame::getSceneStack().size(), 1u);
        // The record names the scene being left. Its season and level are 0 because the menu
        // belongs to neither.
        const tSceneData& record = *MyGame::getSceneStack()[0];
        EXPECT_EQ(record.sceneName, "MainMenuLayer");
        EXPECT_EQ(record.season, 0);
        EXPECT_EQ(record.level, 0);
        // Long enough for the fade to end; only then is the new scene's first child examined.
        wait(0.2);
        EXPECT_FALSE(runner().isInTransition());
        engine::Node* first = runner().getRunningScene()->getChildren().front().get();
        EXPECT_EQ(first->className(), c.sceneClass);
    }
    // The last case was custom mode, so its level selection is still running; it opens on season
    // 1, page 1.
    auto* levels = dynamic_cast<LevelSelectionLayer*>(runner().getRunningScene()->getChildren().front().get());
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ(levels->getSeason(), 1);
    EXPECT_EQ(levels->getPage(), 1);
}

TEST_F(MainMenuTest, WithoutItsPicturesTheMenuStillBuilds) {
    // Points the picture directory at a path without files but keeps the data directory. The
    // pictures written by SetUp are thereby out of reach.
    mServices.setFiles(std::make_unique<engine::DiskFileSystem>("/nonexistent", mAssets.dataDir()));
    runner().runWithScene(MainMenuLayer::scene());
    ASSERT_NE(menu(), nullptr);
    EXPECT_EQ(childrenOf<engine::Label>(menu()).size(), 1u);
    EXPECT_TRUE(childrenOf<engine::Sprite>(menu()).empty());
    // Lets the scene run for a while, so that a missing picture would also show up in the frames
    // after building.
    wait(0.1);
}

}  // namespace
