/*
 * Checks how MyGame::popScene() turns stored records back into running scenes, and what the effect
 * and vibration calls pass on. The pop tests start on a play scene, push records by layer name
 * with a season and a level, pop, and look at the layer that then runs. A pop takes the top record
 * off even when its name is unknown; on an empty stack its argument decides between doing nothing
 * and ending the main loop. MyGame's state is static, so both fixtures reset it when a test ends.
 */
#include <gtest/gtest.h>

#include "support/SceneFixture.h"
#include "engine/Scene.h"
#include "play/PlayLayer.h"
#include "ui/LevelSelectionLayer.h"
#include "ui/MainMenuLayer.h"
#include "ui/SeasonSelectionLayer.h"

namespace {

class PopSceneTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // Records on the stack or a game mode left by an earlier test would change what a pop
        // builds.
        MyGame::resetStateForTests();
        writePlayScenePictures();
        // Built-in seasons of 150 levels, for the page of a level.
        for (int season : {1, 2})
            mAssets.write("[level]rseason_" + std::to_string(season) + ".xml", R"(<season version="2" level_cnt="150"><level-150/></season>)");
        // The selections build only on their background.
        writePicture("main_bg.png", 480, 800);
        // Season 9 and level 9 appear in none of the records pushed below, so a rebuilt PlayLayer
        // can be told from this one.
        runner().runWithScene(PlayLayer::scene(9, 9));
    }
    void TearDown() override {
        MyGame::resetStateForTests();
        SceneFixture::TearDown();
    }
};

TEST_F(PopSceneTest, OnAnEmptyStackWithoutExitNothingChanges) {
    engine::Scene* before = runner().getRunningScene();
    MyGame::popScene(false);
    EXPECT_EQ(runner().getRunningScene(), before);
    EXPECT_FALSE(runner().isMainLoopEnded());
}

TEST_F(PopSceneTest, OnAnEmptyStackWithExitSavesTheSettingsAndEndsTheMainLoop) {
    MyGame::setSpeakerOn(false);
    MyGame::popScene(true);
    EXPECT_TRUE(runner().isMainLoopEnded());
    // The default passed is true, so false can only come from a value that was saved.
    EXPECT_FALSE(engine::KeyValueStore::current().getBool("gSpeakerOn", true));
}

TEST_F(PopSceneTest, EachRecordRebuildsItsSceneAtOnce) {
    MyGame::pushScene("SeasonSelectionLayer", 3, 0);
    MyGame::popScene(false);
    // The pop replaces the scene without a transition, so the running layer can be inspected right
    // after it.
    EXPECT_FALSE(runner().isInTransition());
    auto* seasons = runningAs<SeasonSelectionLayer>();
    ASSERT_NE(seasons, nullptr);
    EXPECT_EQ(seasons->getSeason(), 1);  // the stored season is not used

    struct LevelCase {
        int season, level, page;
    };
    // Pages hold 30 levels: 45 and 31 fall on page 2, 30 is the last of page 1, and level 0 opens
    // page 1 too.
    for (const LevelCase c : {LevelCase{2, 45, 2}, LevelCase{2, 0, 1}, LevelCase{1, 30, 1}, LevelCase{1, 31, 2}}) {
        MyGame::pushScene("LevelSelectionLayer", c.season, c.level);
        MyGame::popScene(false);
        auto* levels = runningAs<LevelSelectionLayer>();
        ASSERT_NE(levels, nullptr);
        EXPECT_EQ(levels->getSeason(), c.season);
        EXPECT_EQ(levels->getPage(), c.page) << "level " << c.level;
    }

    MyGame::pushScene("PlayLayer", 1, 4);
    MyGame::popScene(false);
    auto* play = runningAs<PlayLayer>();
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->getSeason(), 1);
    EXPECT_EQ(play->getLevel(), 4);

    MyGame::pushScene("MainMenuLayer", 0, 0);
    MyGame::popScene(false);
    EXPECT_NE(runningAs<MainMenuLayer>(), nullptr);
    // Each pop has used up its record, so after as many pops as pushes the stack is empty.
    EXPECT_TRUE(MyGame::isMainScene());
}

TEST_F(PopSceneTest, AnUnknownRecordIsDroppedWithoutChangingTheScene) {
    engine::Scene* before = runner().getRunningScene();
    // popScene() builds no scene for this name, but it still takes the record off; if it stayed,
    // it would block the records below it.
    MyGame::pushScene("LevelEditorLayer", 1, 2);
    MyGame::popScene(false);
    EXPECT_EQ(runner().getRunningScene(), before);
    EXPECT_TRUE(MyGame::isMainScene());
}

TEST_F(PopSceneTest, ACustomModeRoundTripEndsOnTheMenuWithAnEmptyStack) {
    MyGame::setGameMode(MODE_CUSTOM);
    MyGame::pushScene("MainMenuLayer", 0, 0);
    MyGame::pushScene("LevelSelectionLayer", 1, 4);
    MyGame::pushScene("PlayLayer", 1, 4);
    const char* expected[] = {"PlayLayer", "LevelSelectionLayer", "MainMenuLayer"};
    // Records come back in the reverse of the order in which they were pushed, each pop building
    // one scene.
    for (const char* name : expected) {
        MyGame::popScene(false);
        ASSERT_NE(runningLayer(), nullptr);
        EXPECT_EQ(runningLayer()->className(), name);
    }
    EXPECT_TRUE(MyGame::isMainScene());
    MyGame::popScene(false);  // nothing left: the menu stays
    EXPECT_EQ(runningLayer()->className(), "MainMenuLayer");
}

TEST_F(PopSceneTest, ThrowingTheEditorsRecordThenPoppingReturnsToTheLevelSelection) {
    MyGame::pushScene("MainMenuLayer", 0, 0);
    MyGame::pushScene("LevelSelectionLayer", 1, 4);
    MyGame::pushScene("PlayLayer", 1, 4);
    // Without this the pop would build the play scene again. Throwing only removes the record; the
    // pop then uses up LevelSelectionLayer and leaves MainMenuLayer as the one record.
    MyGame::throwScene("PlayLayer");
    MyGame::popScene(false);
    EXPECT_NE(runningAs<LevelSelectionLayer>(), nullptr);
    ASSERT_EQ(MyGame::getSceneStack().size(), 1u);
}

class EffectsTest : public SceneFixture {
protected:
    void TearDown() override {
        // The speaker and vibrator switches are static and would carry over into the next test.
        MyGame::resetStateForTests();
        SceneFixture::TearDown();
    }
};

TEST_F(EffectsTest, EachEffectPlaysItsFileOnceOnlyWithTheSpeakerOn) {
    const std::vector<std::pair<void (*)(), std::string>> effects = {
        {MyGame::playEffectForButton, "click.wav"},     {MyGame::playEffectForMenu, "menu_sel.mp3"},
        {MyGame::playEffectForClear, "clear.mp3"},      {MyGame::playEffectForClearAll, "clear_all.mp3"},
        {MyGame::playEffectForGameOver, "game_over.mp3"},
    };
    MyGame::setSpeakerOn(false);
    // With the speaker off the check comes before the audio engine, so not even a silent call is
    // recorded.
    for (const auto& [play, file] : effects) play();
    EXPECT_TRUE(mAudio->calls().empty());

    MyGame::setSpeakerOn(true);
    for (const auto& [play, file] : effects) {
        // Cleared for each effect, so that the one call counted below is its own.
        mAudio->clear();
        play();
        ASSERT_EQ(mAudio->calls().size(), 1u) << file;
        const auto& call = mAudio->calls()[0];
        EXPECT_EQ(call.operation, "playEffect");
        EXPECT_EQ(call.file, file);
        EXPECT_FALSE(call.loop);
        EXPECT_FLOAT_EQ(call.pitch, 1.0f);
        EXPECT_FLOAT_EQ(call.pan, 0.0f);
        EXPECT_FLOAT_EQ(call.gain, 1.0f);
    }
}

TEST_F(EffectsTest, VibrationAsksTheHostOnlyWhenSwitchedOn) {
    MyGame::setVibratorOn(false);
    MyGame::playVibrate();
    EXPECT_TRUE(mHostLines.empty());
    MyGame::setVibratorOn(true);
    MyGame::playVibrate();
    // The request goes out as one JSON line with an empty argument list. Comparing the whole list
    // also shows that it was sent just once.
    EXPECT_EQ(mHostLines, std::vector<std::string>{R"({"host":"playVibrate","args":[]})"});
}

}  // namespace
