// The phone's frame loop and entry points, driven as the Java host drives them, without a VM.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <thread>
#include <vector>

#include "PhoneFixture.h"
#include "engine/FileKeyValueStore.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/Touch.h"
#include "engine/TouchDispatcher.h"
#include "engine/View.h"
#include "game/NativeGame.h"

TEST_F(PhoneFixture, TheFirstSurfaceLaunchesTheGameOnItsMainMenuWithTheHostsAssets) {
    surface().init(mFilesDir, "en");
    surface().surfaceCreated();
    EXPECT_FALSE(surface().isLaunched()) << "a context alone does not launch";
    surface().surfaceChanged(WIDTH, HEIGHT);
    ASSERT_TRUE(surface().isLaunched());
    EXPECT_EQ(runningClass(), "MainMenuLayer");
    EXPECT_FLOAT_EQ(MyGame::getSx(), 2.0f);
    EXPECT_FLOAT_EQ(MyGame::getSy(), 2.0f);
    EXPECT_EQ(engine::FileSystem::current().getWritablePath(), mFilesDir);
    // Pictures and sounds came from the host's packaged files below res/.
    EXPECT_NE(std::find(mPlatform.assetReads.begin(), mPlatform.assetReads.end(), "res/main_bg.png"),
              mPlatform.assetReads.end());
    EXPECT_EQ(mPlatform.count("preloadEffect res/click.wav"), 1);
    EXPECT_EQ(mPlatform.count("preloadEffect res/game_over.mp3"), 1);

    // Later surfaces re-fit the view and launch nothing.
    engine::Scene* menu = engine::SceneRunner::current().getRunningScene();
    surface().surfaceChanged(1600, 960);
    EXPECT_EQ(engine::SceneRunner::current().getRunningScene(), menu);
    EXPECT_EQ(engine::SceneRunner::current().getView()->getFrameSize().width, 1600.0f);
    EXPECT_EQ(mRenderer.outputSizes.back(), std::make_pair(1600, 960));
    surface().surfaceCreated();
    EXPECT_EQ(mRenderer.contexts, 2) << "a new context re-creates the GL objects";
}

TEST_F(PhoneFixture, NothingLaunchesWithoutInitOrWithoutASize) {
    surface().surfaceCreated();
    surface().surfaceChanged(WIDTH, HEIGHT);
    EXPECT_FALSE(surface().isLaunched());
    surface().init(mFilesDir, "en");
    surface().surfaceChanged(0, HEIGHT);
    EXPECT_FALSE(surface().isLaunched());
    surface().surfaceChanged(WIDTH, HEIGHT);
    EXPECT_TRUE(surface().isLaunched());
}

TEST_F(PhoneFixture, FramesStepByTheRealClockAtMostOneIntervalACallAndDrawEveryCall) {
    launch();
    surface().drawFrame();  // the clock starts with the first frame
    engine::SceneRunner& runner = engine::SceneRunner::current();
    const uint64_t steps = runner.getFrameCount();
    const size_t draws = mRenderer.renderer->quads().size();
    // A refresh of 1/60 s: a step every other call.
    for (int i = 0; i < 60; ++i) {
        mClock->advanceMicros(16'667);
        surface().drawFrame();
    }
    EXPECT_EQ(runner.getFrameCount() - steps, 30u);
    EXPECT_GT(mRenderer.renderer->quads().size(), draws);
    // A stall of two seconds plays back one step, not sixty.
    const uint64_t before = runner.getFrameCount();
    mClock->advanceMicros(2'000'000);
    surface().drawFrame();
    mClock->advanceMicros(16'667);
    surface().drawFrame();
    EXPECT_EQ(runner.getFrameCount() - before, 1u);
}

TEST_F(PhoneFixture, TouchesInPixelsPlayTheFirstLevelAndClearItForGood) {
    launch();
    tapAt(240, 399);  // normal mode
    EXPECT_EQ(runningClass(), "SeasonSelectionLayer");
    tapAt(84, 550);  // season 1
    EXPECT_EQ(runningClass(), "LevelSelectionLayer");
    tapAt(50, 660);  // level 1
    ASSERT_EQ(runningClass(), "PlayLayer");
    // A second finger is ignored while the first is down.
    touchAt(0, 0, 240, 545);
    touchAt(0, 1, 30, 30);
    touchAt(1, 1, 380, 265);
    touchAt(2, 1, 380, 265);
    touchAt(2, 0, 240, 545);
    drawFor(0.2);
    // Season 1 level 1 as shipped: dots at cells 58, 158 and 166, passed 0, 1, 2, 0.
    const float path[][2] = {{240, 545}, {170, 405}, {100, 265}, {240, 265}, {380, 265}, {310, 405}, {240, 545}};
    touchAt(0, 0, path[0][0], path[0][1]);
    for (const auto& p : path) touchAt(1, 0, p[0], p[1]);
    touchAt(2, 0, path[6][0], path[6][1]);
    drawFor(1.6);
    EXPECT_EQ(MyGame::getLevelCleared(), 1);
    // Cleared progress is in the settings store of the files directory.
    engine::FileKeyValueStore stored(mFilesDir);
    EXPECT_EQ(stored.getInt("gLevelCleared", -1), 1);
    EXPECT_GE(mPlatform.count("playEffect res/clear.mp3"), 1);
}

namespace {

// Takes every touch in front of the running scene and keeps what reached it.
class TouchRecorder : public engine::Layer {
public:
    TouchRecorder() { setTouchEnabled(true); }
    bool onTouchBegan(const engine::Touch& t) override {
        record(t);
        return true;
    }
    void onTouchMoved(const engine::Touch& t) override { record(t); }
    void onTouchEnded(const engine::Touch& t) override { record(t); }
    std::vector<engine::Touch> seen;

private:
    void record(const engine::Touch& t) { seen.push_back(t); }
};

}  // namespace

// Touches far outside the surface (or from a surface reported at a bogus size) cost one bounded
// event each: clamped to the surface and its margin, or dropped when not finite. The game plays on.
TEST_F(PhoneFixture, WildTouchesCostOneEventEachAndLeaveTheGamePlayable) {
    launch();
    auto recorder = std::make_shared<TouchRecorder>();
    engine::SceneRunner::current().getRunningScene()->addChild(recorder, 100000);
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float wild[][2] = {{1e9f, 1e9f}, {-1e9f, -1e9f}, {1e30f, -1e30f}, {nan, 10}, {10, nan}, {inf, 10}, {-inf, inf}};
    const float margin = engine::TouchDispatcher::AREA_MARGIN;
    for (const bool bogusSize : {false, true}) {
        SCOPED_TRACE(bogusSize ? "2147483647 x 1 surface" : "960 x 1600 surface");
        if (bogusSize) surface().surfaceChanged(2147483647, 1);
        recorder->seen.clear();
        surface().touch(0, 0, 100, 100);
        for (const auto& p : wild) surface().touch(1, 0, p[0], p[1]);
        surface().touch(2, 0, 1e9f, 1e9f);
        drawFor(0.05);
        // The finite ones arrive once each (down, three wild moves, up); the others not at all.
        ASSERT_EQ(recorder->seen.size(), 5u);
        for (const engine::Touch& t : recorder->seen) {
            EXPECT_GE(t.location.x, -margin);
            EXPECT_LE(t.location.x, 480.0f + margin);
            EXPECT_GE(t.location.y, -margin);
            EXPECT_LE(t.location.y, 800.0f + margin);
        }
    }
    surface().surfaceChanged(WIDTH, HEIGHT);
    recorder->removeFromParent();

    // Wild moves in the middle of a stroke leave it to be finished as if they had not come.
    tapAt(240, 399);
    tapAt(84, 550);
    tapAt(50, 660);
    ASSERT_EQ(runningClass(), "PlayLayer");
    const float path[][2] = {{240, 545}, {170, 405}, {100, 265}, {240, 265}, {380, 265}, {310, 405}, {240, 545}};
    touchAt(0, 0, path[0][0], path[0][1]);
    for (const auto& p : wild) surface().touch(1, 0, p[0], p[1]);
    touchAt(1, 0, path[0][0], path[0][1]);
    for (const auto& p : path) touchAt(1, 0, p[0], p[1]);
    touchAt(2, 0, path[6][0], path[6][1]);
    drawFor(1.6);
    EXPECT_EQ(MyGame::getLevelCleared(), 1);
}

// The host's touch call brings no time of its own: the time it arrives is its event time, taken
// when it is queued, so a frame that comes late does not stretch the gesture.
TEST_F(PhoneFixture, TouchesAreTimedWhenTheyArriveNotWhenAFrameHandlesThem) {
    launch();
    auto recorder = std::make_shared<TouchRecorder>();
    engine::SceneRunner::current().getRunningScene()->addChild(recorder, 100000);
    const int64_t arrived = engine::Clock::current().nowMicros() / 1000;
    surface().touch(0, 0, 100, 100);
    mClock->advanceMicros(40'000);
    surface().touch(1, 0, 120, 100);
    mClock->advanceMicros(700'000);  // the next frame is late
    surface().drawFrame();
    ASSERT_EQ(recorder->seen.size(), 2u);
    EXPECT_EQ(recorder->seen[0].timeMillis, arrived);
    EXPECT_EQ(recorder->seen[1].timeMillis, arrived + 40);
    EXPECT_EQ(recorder->seen[1].startTimeMillis, arrived);
}

TEST_F(PhoneFixture, TheBackKeyIsHandledOnTheFrameThread) {
    launch();
    tapAt(240, 399);
    ASSERT_EQ(runningClass(), "SeasonSelectionLayer");
    std::thread ui([this] { surface().backKey(); });
    ui.join();
    EXPECT_EQ(runningClass(), "SeasonSelectionLayer") << "nothing happens before the next frame";
    drawFor(0.1);
    EXPECT_EQ(runningClass(), "MainMenuLayer");
}

TEST_F(PhoneFixture, ChangesFromAnotherThreadWaitForTheNextFrameReadsDoNot) {
    launch();
    drawFor(0.1);  // the GL thread is this one from now on
    tapAt(240, 399);
    ASSERT_FALSE(MyGame::isMainScene());
    bool wasMain = true;
    std::thread ui([&] {
        surface().post([] { NativeGame::popScene(false); });
        surface().post([] { NativeGame::setMasterHighScore(77); });
        wasMain = surface().read([] { return NativeGame::isMainScene(); });
    });
    ui.join();
    EXPECT_FALSE(wasMain);
    EXPECT_EQ(MyGame::getHighScore(), 0);
    EXPECT_EQ(runningClass(), "SeasonSelectionLayer");
    drawFor(0.1);
    EXPECT_EQ(runningClass(), "MainMenuLayer");
    EXPECT_EQ(MyGame::getHighScore(), 77);
}

TEST_F(PhoneFixture, PauseAndResumeAreBackgroundAndForeground) {
    surface().init(mFilesDir, "en");
    surface().pause();  // before the game exists: it starts in the background
    surface().surfaceCreated();
    surface().surfaceChanged(WIDTH, HEIGHT);
    engine::SceneRunner& runner = engine::SceneRunner::current();
    EXPECT_FALSE(runner.isFrameLoopRunning());
    EXPECT_EQ(mPlatform.count("pauseMusic"), 1);
    surface().resume();
    EXPECT_TRUE(runner.isFrameLoopRunning());
    EXPECT_EQ(mPlatform.count("resumeMusic"), 1);
    surface().resume();
    EXPECT_EQ(mPlatform.count("resumeMusic"), 1) << "a second resume is no new foreground";
    surface().pause();
    surface().pause();
    EXPECT_EQ(mPlatform.count("pauseMusic"), 2);
    EXPECT_FALSE(runner.isFrameLoopRunning());
}

TEST_F(PhoneFixture, DoExitFinishesTheGameOnceAndAFreshInitStartsItAgainWithItsProgress) {
    launch();
    tapAt(240, 399);
    MyGame::setHighScore(1234);
    MyGame::setScore(55);
    surface().post([] { NativeGame::doExit(); });
    EXPECT_EQ(mPlatform.count("finishGame"), 1);
    drawFor(0.1);
    surface().post([] { NativeGame::doExit(); });
    EXPECT_EQ(mPlatform.count("finishGame"), 1) << "the end is reported once";

    // The process outlives the activity; a new one starts the game afresh.
    surface().init(mFilesDir, "ko");
    surface().surfaceCreated();
    EXPECT_FALSE(surface().isLaunched());
    surface().surfaceChanged(WIDTH, HEIGHT);
    ASSERT_TRUE(surface().isLaunched());
    EXPECT_EQ(runningClass(), "MainMenuLayer");
    EXPECT_TRUE(MyGame::isMainScene());
    EXPECT_EQ(MyGame::getHighScore(), 1234) << "kept by the settings store";
    EXPECT_EQ(MyGame::getScore(), 0) << "run-time state starts afresh";
    EXPECT_EQ(MyGame::getCurrLangString(), "ko");
    EXPECT_FALSE(engine::SceneRunner::current().isMainLoopEnded());
    surface().post([] { NativeGame::doExit(); });
    EXPECT_EQ(mPlatform.count("finishGame"), 2);
}

TEST_F(PhoneFixture, InitAgainWhileTheGameRunsKeepsItAndFollowsTheLanguage) {
    launch("ja_JP");
    EXPECT_EQ(MyGame::getCurrLangString(), "ja");
    tapAt(240, 399);
    surface().init(mFilesDir + "/elsewhere", "de");
    surface().surfaceCreated();
    surface().surfaceChanged(WIDTH, HEIGHT);
    EXPECT_EQ(runningClass(), "SeasonSelectionLayer");
    EXPECT_EQ(engine::FileSystem::current().getWritablePath(), mFilesDir);
    EXPECT_EQ(MyGame::getCurrLangString(), "en");
}
