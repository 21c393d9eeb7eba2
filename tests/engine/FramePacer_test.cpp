#include <gtest/gtest.h>

#include "engine/FramePacer.h"

namespace {

using engine::FramePacer;

constexpr double INTERVAL = 1.0 / 30.0;

TEST(FramePacer, ASleepingLoopWaitsForTheIntervalToWithinItsSlack) {
    FramePacer pacer(FramePacer::Step::TimePassed, 0.0005);
    EXPECT_EQ(pacer.waitBeforeFrame(10.0, INTERVAL), 0.0);  // nothing to count from yet
    EXPECT_FALSE(pacer.beginFrame(10.0, INTERVAL).has_value());
    EXPECT_NEAR(pacer.waitBeforeFrame(10.01, INTERVAL), INTERVAL - 0.01, 1e-9);
    EXPECT_EQ(pacer.waitBeforeFrame(10.0 + INTERVAL - 0.0004, INTERVAL), 0.0);  // close enough
    EXPECT_FALSE(pacer.beginFrame(10.0 + INTERVAL - 0.001, INTERVAL).has_value());
    EXPECT_NEAR(pacer.beginFrame(10.05, INTERVAL).value_or(-1.0), 0.05, 1e-9);
    EXPECT_FALSE(pacer.beginFrame(9.0, INTERVAL).has_value());  // a clock that went back owes nothing
}

TEST(FramePacer, AnimationFramesOfAJitteryRefreshTakeEverySecondOne) {
    // Refreshes of 60 Hz, each a little early or late: with a quarter refresh of slack a 1/30 s
    // interval still takes every second one.
    FramePacer pacer(FramePacer::Step::TimePassed, 0.004);
    const double offsets[] = {0.0, 0.001, -0.0015, 0.0005, -0.001, 0.0015, 0.0, -0.0005};
    int frames = 0;
    for (int i = 0; i < 8; ++i) frames += pacer.beginFrame(i / 60.0 + offsets[i], INTERVAL).has_value() ? 1 : 0;
    EXPECT_EQ(frames, 3);  // refreshes 2, 4 and 6 (the first call starts the count)
}

TEST(FramePacer, TheFrameRateComesOnceASecond) {
    FramePacer pacer(FramePacer::Step::TimePassed, 0.0005);
    EXPECT_FALSE(pacer.frameRate(5.0).has_value());  // before any frame
    pacer.beginFrame(0.0, INTERVAL);
    for (int i = 1; i <= 30; ++i) pacer.beginFrame(i / 30.0 * 0.99, INTERVAL / 2);
    EXPECT_FALSE(pacer.frameRate(1.0).has_value());
    const auto rate = pacer.frameRate(0.033 + 1.001);  // a second after the first frame
    ASSERT_TRUE(rate.has_value());
    EXPECT_NEAR(*rate, 30.0 / 1.001, 0.01);
    EXPECT_FALSE(pacer.frameRate(1.5).has_value());  // counted afresh from the last figure
}

}  // namespace
