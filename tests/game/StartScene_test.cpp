/*
 * Turns short text requests such as play:master:1:7 into scenes and checks the layer, game mode,
 * score and scene stack that result. The build helper parses the text and passes the request to
 * StartScene, and layerOf then picks the scene's first child for the test to inspect or cast.
 * Mode, score and stack are static state in MyGame that outlives a scene, so the cases set what
 * they depend on and the teardown resets the rest.
 */
#include <gtest/gtest.h>

#include "support/SceneFixture.h"
#include "game/StartScene.h"
#include "editor/LevelEditorLayer.h"
#include "engine/Scene.h"
#include "play/PlayLayer.h"
#include "ui/LevelSelectionLayer.h"

namespace {

class StartSceneTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // The selections build only on their background.
        writePicture("main_bg.png", 480, 800);
        // The play scene builds on its background, its buttons, the star and the dot picture; the
        // editor also on its save and help buttons.
        writePicture("game_bg01.png", 480, 800);
        for (const char* name : {"star", "dot_normal", "back_btn", "level_reset", "solution", "hint",
                                 "share_btn", "level_edit", "level_copy", "level_delete", "level_save", "help"}) {
            writePicture(std::string(name) + ".png", 40, 40);
            writePicture(std::string(name) + "_clicked.png", 40, 40);
        }
    }
    void TearDown() override {
        MyGame::resetStateForTests();
        SceneFixture::TearDown();
    }
    // Uses EXPECT because ASSERT cannot return from a function with a result. After a failed parse
    // the build is still tried, and the caller sees the error text.
    static std::shared_ptr<engine::Scene> build(const std::string& text, std::string& error) {
        engine::SceneRequest sceneRequest;
        EXPECT_TRUE(engine::SceneRequest::parse(text, sceneRequest, error)) << text;
        return StartScene::build(sceneRequest, error);
    }
    // The pointer is borrowed and valid only while the scene lives. A null or empty scene gives
    // null, which also passes through dynamic_cast as null.
    static engine::Node* layerOf(const std::shared_ptr<engine::Scene>& scene) {
        return scene && !scene->getChildren().empty() ? scene->getChildren().front().get() : nullptr;
    }
};

TEST_F(StartSceneTest, EachSceneIsEnteredAsFromTheMenuInItsMode) {
    struct Case {
        const char* sceneRequest;
        const char* layer;
        MyGameMode mode;
        // Scenes expected beneath the built one: none for the menu itself, otherwise the menu to
        // go back to.
        size_t stackSize;
    };
    for (const Case& c : {Case{"menu", "MainMenuLayer", MODE_NORMAL, 0},
                          Case{"seasons", "SeasonSelectionLayer", MODE_NORMAL, 1},
                          Case{"levels:custom:2:3", "LevelSelectionLayer", MODE_CUSTOM, 1},
                          Case{"play:master:1:7", "PlayLayer", MODE_MASTER, 1}}) {
        // The previous case may have changed mode and score. The stack is not cleared here, so a
        // size of 1 in case after case also shows that entries do not pile up.
        MyGame::setGameMode(MODE_NORMAL);
        MyGame::setScore(55);
        std::string error;
        auto scene = build(c.sceneRequest, error);
        ASSERT_NE(layerOf(scene), nullptr) << c.sceneRequest << ": " << error;
        EXPECT_EQ(layerOf(scene)->className(), c.layer);
        EXPECT_EQ(MyGame::getGameMode(), c.mode) << c.sceneRequest;
        ASSERT_EQ(MyGame::getSceneStack().size(), c.stackSize) << c.sceneRequest;
        if (c.stackSize) {
            EXPECT_EQ(MyGame::getSceneStack()[0]->sceneName, "MainMenuLayer");
        }
        // Entering master mode starts the score at 0; the other requests leave the 55 alone.
        EXPECT_EQ(MyGame::getScore(), c.mode == MODE_MASTER ? 0 : 55);
    }
    std::string error;
    // Keep each scene alive while its layer is read.
    auto levelsScene = build("levels:normal:2:3", error);
    auto* levels = dynamic_cast<LevelSelectionLayer*>(layerOf(levelsScene));
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ(levels->getSeason(), 2);
    EXPECT_EQ(levels->getPage(), 3);
    auto playScene = build("play:normal:3:45", error);
    auto* play = dynamic_cast<PlayLayer*>(layerOf(playScene));
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->getSeason(), 3);
    EXPECT_EQ(play->getLevel(), 45);
}

TEST_F(StartSceneTest, TheEditorOpensOnACustomLevel) {
    std::string error;
    // The request names no mode, just season 1 and level 2, so custom mode must come from building
    // the editor.
    auto scene = build("editor:1:2", error);
    auto* editor = dynamic_cast<LevelEditorLayer*>(layerOf(scene));
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(MyGame::isCustomMode());
    EXPECT_EQ(editor->getSeason(), 1);
    EXPECT_EQ(editor->getLevel(), 2);
}

}  // namespace
