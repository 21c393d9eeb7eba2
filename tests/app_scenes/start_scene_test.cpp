/*
 * Turns scene texts into real scenes through engine::SceneSpec::parse and StartScene::build, then
 * checks the first layer and what the build did to MyGame. Game mode, score and scene stack are
 * static state shared by all cases, so the loop sets mode and score before each build and the
 * fixture resets the state after each test.
 */
#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "app/StartScene.h"
#include "engine/Scene.h"
#include "play/PlayLayer.h"
#include "ui/LevelSelectionLayer.h"

namespace {

class StartSceneTest : public SceneFixture {
protected:
    void TearDown() override {
        MyGame::resetStateForTests();
        SceneFixture::TearDown();
    }
    // A text that does not parse is recorded as a failure but does not stop the helper, because
    // gtest's ASSERT macros cannot be used in a function that returns a value.
    static std::shared_ptr<engine::Scene> build(const std::string& text, std::string& error) {
        engine::SceneSpec spec;
        EXPECT_TRUE(engine::SceneSpec::parse(text, spec, error)) << text;
        return StartScene::build(spec, error);
    }
    // The pointer is borrowed from the scene, so callers must keep the shared_ptr alive while they
    // use the layer. A null or childless scene gives nullptr.
    static engine::Node* layerOf(const std::shared_ptr<engine::Scene>& scene) {
        return scene && !scene->getChildren().empty() ? scene->getChildren().front().get() : nullptr;
    }
};

TEST_F(StartSceneTest, EachSceneIsEnteredAsFromTheMenuInItsMode) {
    struct Case {
        const char* spec;
        const char* layer;
        MyGameMode mode;
        size_t stackSize;
    };
    for (const Case& c : {Case{"menu", "MainMenuLayer", MODE_NORMAL, 0},
                          Case{"seasons", "SeasonSelectionLayer", MODE_NORMAL, 1},
                          Case{"levels:custom:2:3", "LevelSelectionLayer", MODE_CUSTOM, 1},
                          Case{"play:master:1:7", "PlayLayer", MODE_MASTER, 1}}) {
        // Undoes the previous case, which may have left another mode behind. The score is nonzero
        // so that a reset to 0 shows.
        MyGame::setGameMode(MODE_NORMAL);
        MyGame::setScore(55);
        std::string error;
        auto scene = build(c.spec, error);
        ASSERT_NE(layerOf(scene), nullptr) << c.spec << ": " << error;
        EXPECT_EQ(layerOf(scene)->className(), c.layer);
        EXPECT_EQ(MyGame::getGameMode(), c.mode) << c.spec;
        ASSERT_EQ(MyGame::getSceneStack().size(), c.stackSize) << c.spec;
        if (c.stackSize) {
            EXPECT_EQ(MyGame::getSceneStack()[0]->sceneName, "MainMenuLayer");
        }
        // Only the master case starts from 0; the others keep the 55 set above.
        EXPECT_EQ(MyGame::getScore(), c.mode == MODE_MASTER ? 0 : 55);
    }
    std::string error;
    const auto levelsScene = build("levels:normal:2:3", error);
    auto* levels = dynamic_cast<LevelSelectionLayer*>(layerOf(levelsScene));
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ(levels->getSeason(), 2);
    EXPECT_EQ(levels->getPage(), 3);
    const auto playScene = build("play:normal:3:45", error);
    auto* play = dynamic_cast<PlayLayer*>(layerOf(playScene));
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->getSeason(), 3);
    EXPECT_EQ(play->getLevel(), 45);
}

TEST_F(StartSceneTest, AMissingSceneIsRefusedWithAMessage) {
    std::string error;
    // The spec itself must parse, as build() expects, so the refusal tested here comes from
    // StartScene::build.
    EXPECT_EQ(build("editor:1:2", error), nullptr);
    EXPECT_NE(error.find("editor"), std::string::npos);
}

}  // namespace
