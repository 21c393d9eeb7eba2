/*
 * Calls the application's launch, background and foreground callbacks directly and reads their
 * effects from the scene runner, the file system, the settings store and the recorded audio calls.
 * The fixture installs a file system with one search path beforehand, so a test can see that
 * launching adds to it. Stored settings and a view that launching should pick up have to be in
 * place before onLaunched, and the background test launches first because it needs a running game.
 */
#include <gtest/gtest.h>

#include "support/SceneFixture.h"
#include "game/GameApplication.h"
#include "engine/Scene.h"
#include "engine/View.h"
#include "ui/MainMenuLayer.h"

namespace {

class StartupTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // The platform's file utilities before start-up: one search path of their own.
        auto fs = std::make_unique<engine::DiskFileSystem>(mAssets.root().string(), mAssets.dataDir());
        fs->addSearchPath("platform");
        mServices.setFiles(std::move(fs));
    }
    // Gives the class of the running scene's first child, or an empty string without a scene or
    // child, so a failed launch shows as a mismatch and not a crash.
    static std::string runningClass() {
        engine::Scene* scene = runner().getRunningScene();
        return scene && !scene->getChildren().empty() ? scene->getChildren().front()->className() : "";
    }
};

TEST_F(StartupTest, LaunchConfiguresTheEngineInitialisesTheGameAndShowsTheMenu) {
    // Stored before the launch, so the speaker check further down can show that the launch read
    // it.
    engine::KeyValueStore::current().setBool("gSpeakerOn", false);
    runner().setView(std::make_unique<engine::View>("platform view", engine::Size{720, 1280}));
    GameApplication app;

    const engine::ContextAttributes bits = app.contextAttributes();
    EXPECT_EQ(std::vector<int>({bits.redBits, bits.greenBits, bits.blueBits, bits.alphaBits, bits.depthBits,
                                bits.stencilBits}),
              std::vector<int>({8, 8, 8, 8, 24, 8}));

    ASSERT_TRUE(app.onLaunched());
    engine::View* view = runner().getView();
    EXPECT_EQ(view->getName(), "platform view");  // an existing view stays in use
    EXPECT_EQ(view->getDesignResolutionSize(), (engine::Size{480, 800}));
    EXPECT_EQ(view->getResolutionPolicy(), engine::ResolutionPolicy::ExactFit);
    EXPECT_DOUBLE_EQ(runner().getFrameInterval(), 1.0 / 30.0);
    EXPECT_FALSE(runner().isStatisticsShown());
    const auto paths = engine::FileSystem::current().getSearchPaths();
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_EQ(std::filesystem::path(paths[1]).filename(), "res");  // appended after the platform's

    // The view is 720 x 1280 on a 480 x 800 design: 720 / 480 = 1.5 and 1280 / 800 = 1.6, and the
    // third value equals the smaller of the two.
    EXPECT_FLOAT_EQ(MyGame::getSx(), 1.5f);
    EXPECT_FLOAT_EQ(MyGame::getSy(), 1.6f);
    EXPECT_FLOAT_EQ(MyGame::getSm(), 1.5f);
    std::vector<std::string> preloaded;
    for (const auto& call : mAudio->calls())
        if (call.operation == "preloadEffect") preloaded.push_back(call.file);
    EXPECT_EQ(preloaded, (std::vector<std::string>{"click.wav", "menu_sel.mp3", "clear.mp3", "clear_all.mp3",
                                                   "game_over.mp3"}));
    EXPECT_FALSE(MyGame::isSpeakerOn());  // settings loaded

    EXPECT_EQ(runningClass(), "MainMenuLayer");
    EXPECT_FALSE(runner().isInTransition());
    EXPECT_TRUE(MyGame::isMainScene());
}

TEST_F(StartupTest, WithoutAViewStartUpCreatesOneNamedAfterTheGame) {
    GameApplication app;
    ASSERT_TRUE(app.onLaunched());
    ASSERT_NE(runner().getView(), nullptr);
    EXPECT_EQ(runner().getView()->getName(), "vorda");
    EXPECT_FLOAT_EQ(MyGame::getSm(), 1.0f);
    EXPECT_EQ(runner().getVisibleSize(), (engine::Size{480, 800}));
}

TEST_F(StartupTest, BackgroundPausesFramesAndMusicAndForegroundResumesBothLeavingTheGameAsItWas) {
    GameApplication app;
    ASSERT_TRUE(app.onLaunched());
    // Puts an entry on the scene stack, so the check for a size of 1 at the end would notice if it
    // were lost.
    MyGame::pushScene("MainMenuLayer", 0, 0);
    engine::Scene* scene = runner().getRunningScene();
    // This is a copy, so changes made to the store afterwards show up in the comparison.
    const auto settingsBefore = engine::KeyValueStore::current().entries();

    app.onEnteredBackground();
    EXPECT_FALSE(runner().isFrameLoopRunning());
    EXPECT_TRUE(mAudio->isMusicPaused());
    const uint64_t frames = runner().getFrameCount();
    // At the launch interval of 1/30 second, a running loop would draw about 15 frames in this
    // time.
    wait(0.5);
    EXPECT_EQ(runner().getFrameCount(), frames);

    app.onEnteringForeground();
    EXPECT_TRUE(runner().isFrameLoopRunning());
    EXPECT_FALSE(mAudio->isMusicPaused());
    EXPECT_EQ(runner().getRunningScene(), scene);
    EXPECT_EQ(MyGame::getSceneStack().size(), 1u);
    EXPECT_EQ(engine::KeyValueStore::current().entries(), settingsBefore);
    EXPECT_EQ(mAudio->calls().back().operation, "resumeBackgroundMusic");
}

}  // namespace
