#include <gtest/gtest.h>

#include "engine/FramePacer.h"

namespace {

using engine::FramePacer;

TEST(FramePacer, AFrameIsDueAfterTheIntervalAndAdvancesByTheTimeThatPassed) {
    FramePacer pacer(10.0);
    const double interval = 1.0 / 30.0;
    EXPECT_NEAR(pacer.waitBeforeFrame(10.01, interval), interval - 0.01, 1e-9);
    EXPECT_EQ(pacer.waitBeforeFrame(10.0 + interval - 0.0004, interval), 0.0);  // close enough
    EXPECT_NEAR(pacer.beginFrame(10.05), 0.05, 1e-9);
    EXPECT_NEAR(pacer.waitBeforeFrame(10.06, interval), interval - 0.01, 1e-9);
}

TEST(FramePacer, AStallAdvancesAQuarterSecondAtMostAndAPauseNothing) {
    FramePacer pacer(0.0);
    EXPECT_DOUBLE_EQ(pacer.beginFrame(3.0), FramePacer::MAX_FRAME_STEP);
    pacer.restart(100.0);  // back from the background
    EXPECT_NEAR(pacer.beginFrame(100.02), 0.02, 1e-9);
    EXPECT_DOUBLE_EQ(pacer.beginFrame(99.0), 0.0);  // a clock that went back
}

TEST(FramePacer, TheFrameRateComesOnceASecond) {
    FramePacer pacer(0.0);
    for (int i = 1; i <= 30; ++i) pacer.beginFrame(i / 30.0 * 0.99);
    EXPECT_FALSE(pacer.frameRate(0.99).has_value());
    const auto rate = pacer.frameRate(1.0);
    ASSERT_TRUE(rate.has_value());
    EXPECT_DOUBLE_EQ(*rate, 30.0);
    EXPECT_FALSE(pacer.frameRate(1.5).has_value());  // counted afresh from the last figure
}

}  // namespace
