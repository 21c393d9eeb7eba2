/*
 * Drives a FrameDriver by hand through made-up clock times and checks when scenes advance, by how
 * much, and when they are drawn. The fixture runs a scene whose scheduled callback sums the
 * elapsed time, so the scene's own total, the runner's frame count and the renderer's count of
 * begun frames can be compared around a call. Longer scenarios are tables of rows that play()
 * feeds to the driver in order, so a row depends on the state left by those before it. The app
 * stops and restarts the runner's loop from its background hooks, while the fake surface stands in
 * for the GL side and supplies the picture for screenshots.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/Application.h"
#include "engine/FrameDriver.h"
#include "engine/FrameSurface.h"
#include "engine/Scene.h"

using namespace engine;

namespace {

constexpr double INTERVAL = 1.0 / 30.0;

// Stops the frame loop in the background and starts it again, as the game does.
class PausingApp : public Application {
public:
    bool onLaunched() override { return true; }
    void onEnteredBackground() override {
        ++backgrounds;
        SceneRunner::current().stopFrameLoop();
    }
    void onEnteringForeground() override {
        ++foregrounds;
        SceneRunner::current().startFrameLoop();
    }
    int backgrounds = 0;
    int foregrounds = 0;
};

// The picture starts out empty, which is how a failed read-back looks to the driver until a test
// assigns a real one.
class FakeSurface : public FrameSurface {
public:
    bool canDraw() const override { return ready; }
    void recreateGlObjects() override { ++recreated; }
    Image readPixels() override { return picture; }
    bool ready = true;
    int recreated = 0;
    Image picture;
};

enum class Call { Tick, Background, Foreground, ContextLost, ContextRestored };

// One call of the platform and what it must do: the time the scenes advance by (none: no frame),
// and whether they are drawn.
struct Row {
    Call call;
    double now;
    std::optional<double> advanced;
    bool drew;
};

class FrameDriverTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        SceneRunner& runner = SceneRunner::current();
        // The rows are worked out from INTERVAL, so the runner has to pace by the same value.
        runner.setFrameInterval(INTERVAL);
        auto scene = Scene::create();
        // The callback captures the fixture, so the scene must not run once the fixture is gone.
        // It receives a float, hence the tolerances wherever mAdvanced is compared.
        scene->schedule("clock", [this](float elapsed) { mAdvanced += elapsed; });
        runner.runWithScene(scene);
    }

    // Plays the rows; every call must leave the node release queue empty, so a node released
    // before it is gone after it.
    void play(FrameDriver& driver, const std::vector<Row>& rows) {
        // A row's expectations are checked for ticks only; for the other calls its time is not
        // passed to the driver and merely labels the trace.
        for (size_t i = 0; i < rows.size(); ++i) {
            const Row& row = rows[i];
            SCOPED_TRACE("row " + std::to_string(i) + " at " + std::to_string(row.now));
            auto released = Node::create();
            std::weak_ptr<Node> watch = released;
            // The local reference has to be given up here: as long as it held the node, the weak
            // pointer could not expire, whatever the driver drained.
            Node::releaseLater(std::move(released));
            const uint64_t framesBefore = SceneRunner::current().getFrameCount();
            const double advancedBefore = mAdvanced;
            const int drawsBefore = mRenderer->framesBegun();
            switch (row.call) {
                case Call::Tick: driver.tick(row.now); break;
                case Call::Background: driver.enterBackground(); break;
                case Call::Foreground: driver.enterForeground(); break;
                case Call::ContextLost: driver.contextLost(); break;
                case Call::ContextRestored: driver.contextRestored(); break;
            }
            if (row.call != Call::Tick) {
                Node::drainReleaseQueue();  // calls other than a frame leave that to the next one
                continue;
            }
            // This holds for ticks without a frame too, so the queue must be drained even when
            // nothing advances or draws.
            EXPECT_TRUE(watch.expired());
            // Steps and draws are counted apart because a refresh may draw without advancing.
            EXPECT_EQ(SceneRunner::current().getFrameCount() - framesBefore, row.advanced ? 1u : 0u);
            if (row.advanced) {
                EXPECT_NEAR(mAdvanced - advancedBefore, *row.advanced, 1e-5);
            }
            EXPECT_EQ(mRenderer->framesBegun() - drawsBefore, row.drew ? 1 : 0);
        }
    }

    // Drivers are locals of the tests, so they are destroyed before the app and surface handed to
    // them.
    PausingApp mApp;
    FakeSurface mSurface;
    double mAdvanced = 0.0;
};

TEST_F(FrameDriverTest, ASleepingLoopAdvancesByTheTimeThatPassedCappedAndNotWhileAwayOrWithoutAContext) {
    FrameDriver driver(mApp, mSurface, SceneRunner::current(), FrameDriver::SLEEPING_LOOP);
    const double t = 10.0;
    // The stall row follows a frame at t + 0.083, so about 4.92 s have passed, yet the scenes get
    // no more than MAX_FRAME_STEP. After a return from the background or a restored context, the
    // first tick only restarts the count, and the next one, an INTERVAL later, advances by exactly
    // that.
    play(driver, {
        {Call::Tick, t, std::nullopt, false},  // the first call starts the count
        {Call::Tick, t + 0.02, std::nullopt, false},
        {Call::Tick, t + INTERVAL, INTERVAL, true},
        {Call::Tick, t + INTERVAL + 0.05, 0.05, true},  // a late frame catches up
        {Call::Tick, t + 5.0, FramePacer::MAX_FRAME_STEP, true},  // a stall does not leap
        {Call::Background, t + 5.0, std::nullopt, false},
        {Call::Background, t + 5.0, std::nullopt, false},
        {Call::Tick, t + 6.0, std::nullopt, false},
        {Call::Foreground, t + 9.0, std::nullopt, false},
        {Call::Foreground, t + 9.0, std::nullopt, false},
        {Call::Tick, t + 9.0, std::nullopt, false},  // the time away is not played back
        {Call::Tick, t + 9.0 + INTERVAL, INTERVAL, true},
        {Call::ContextLost, t + 9.1, std::nullopt, false},
        {Call::Tick, t + 9.2, std::nullopt, false},
        {Call::Tick, t + 9.5, std::nullopt, false},
        {Call::ContextRestored, t + 9.6, std::nullopt, false},
        {Call::Tick, t + 9.6, std::nullopt, false},  // nor the time without a context
        {Call::Tick, t + 9.6 + INTERVAL, INTERVAL, true},
    });
    // Background and foreground were each reported twice in a row, but the app must hear of each
    // change once, or its stops and starts would no longer pair up.
    EXPECT_EQ(mApp.backgrounds, 1);
    EXPECT_EQ(mApp.foregrounds, 1);
    EXPECT_EQ(mSurface.recreated, 1);
    EXPECT_FALSE(driver.isInBackground());
}

TEST_F(FrameDriverTest, RefreshesDrawEveryCallAndStepOneIntervalWithoutReplayingABacklog) {
    FrameDriver driver(mApp, mSurface, SceneRunner::current(), FrameDriver::REFRESHES);
    const double refresh = 1.0 / 60.0;
    // The 2 s stall holds sixty intervals but yields one step, and the refresh right after it
    // yields none, which shows that the rest was dropped and not merely put off. Without a context
    // even the drawing stops.
    play(driver, {
        {Call::Tick, 0.0, std::nullopt, true},
        {Call::Tick, refresh, std::nullopt, true},
        {Call::Tick, 2 * refresh, INTERVAL, true},
        {Call::Tick, 2 * refresh + 2.0, INTERVAL, true},  // a stall: one step, not sixty
        {Call::Tick, 3 * refresh + 2.0, std::nullopt, true},
        {Call::Tick, 4 * refresh + 2.0, INTERVAL, true},
        {Call::Background, 4 * refresh + 2.0, std::nullopt, false},
        {Call::Tick, 6 * refresh + 2.0, std::nullopt, true},  // paused, but the buffer is drawn
        {Call::Foreground, 9.0, std::nullopt, false},
        {Call::Tick, 9.0, std::nullopt, true},
        {Call::ContextLost, 9.0, std::nullopt, false},
        {Call::Tick, 9.0 + INTERVAL, std::nullopt, false},
    });
}

TEST_F(FrameDriverTest, OneIntervalStepsKeepTimeWithARefreshThatDoesNotDivideTheInterval) {
    // 144 Hz: a step every 4.8 refreshes on average, so some come after four and some after five.
    FrameDriver driver(mApp, mSurface, SceneRunner::current(), FrameDriver::REFRESHES);
    const uint64_t before = SceneRunner::current().getFrameCount();
    // Ten seconds at 30 steps a second make 300. A pacer that started afresh at each step would
    // wait five refreshes every time and reach only 1440 / 5 = 288, well outside the tolerance.
    for (int i = 0; i <= 144 * 10; ++i) driver.tick(i / 144.0);
    EXPECT_NEAR(static_cast<double>(SceneRunner::current().getFrameCount() - before), 300.0, 1.0);
}

TEST_F(FrameDriverTest, VirtualFramesStepWhatTheyAreToldAndStandStillInTheBackground) {
    FrameDriver driver(mApp, mSurface, SceneRunner::current(), FrameDriver::SLEEPING_LOOP);
    // 0.01 s is shorter than the interval, yet it is stepped and drawn at once: step() takes the
    // time as given and does not wait for the pacer.
    driver.step(0.01);
    EXPECT_NEAR(mAdvanced, 0.01, 1e-6);
    EXPECT_EQ(mRenderer->framesBegun(), 1);
    driver.enterBackground();
    driver.step(0.5);
    EXPECT_NEAR(mAdvanced, 0.01, 1e-6);
    EXPECT_EQ(mRenderer->framesBegun(), 1);
}

TEST_F(FrameDriverTest, AScreenshotDrawsTheScenesNowAndSaysWhyWhenItCannot) {
    FrameDriver driver(mApp, mSurface, SceneRunner::current(), FrameDriver::SLEEPING_LOOP);
    std::string error;
    EXPECT_TRUE(driver.screenshot(error).empty());
    EXPECT_EQ(error, "cannot read the frame back");
    // The scenes were drawn before the read-back failed, so the failed screenshot still counts as
    // a begun frame.
    EXPECT_EQ(mRenderer->framesBegun(), 1);

    mSurface.picture = Image(2, 3);
    // Emptied first, so that the check below is not met by the message of the failed attempt.
    error.clear();
    const Image image = driver.screenshot(error);
    EXPECT_EQ(image.width, 2);
    EXPECT_EQ(image.height, 3);
    EXPECT_EQ(error, "");
    EXPECT_NEAR(mAdvanced, 0.0, 1e-9);  // drawn, not advanced

    // The surface still says it can draw, so this refusal comes from the driver's own record of
    // the lost context; further down the context is back and the surface refuses instead.
    driver.contextLost();
    EXPECT_TRUE(driver.screenshot(error).empty());
    EXPECT_EQ(error, "the frame cannot be drawn now");
    driver.contextRestored();
    mSurface.ready = false;
    EXPECT_TRUE(driver.screenshot(error).empty());
    // Still the two draws from before the context was lost: neither refused screenshot began a
    // frame.
    EXPECT_EQ(mRenderer->framesBegun(), 2);
}

}  // namespace
