#include "engine/FramePacer.h"

#include <algorithm>

namespace engine {

double FramePacer::waitBeforeFrame(double now, double interval) const {
    if (!mCounting) return 0.0;
    const double left = interval - (mOwed + std::max(0.0, now - mLast));
    return left > mSlack ? left : 0.0;
}

std::optional<double> FramePacer::beginFrame(double now, double interval) {
    if (!mCounting) {
        mCounting = true;
        mLast = now;
        mOwed = 0.0;
        return std::nullopt;
    }
    // A clock that goes back (a phone's monotonic clock does not, a test's might) owes nothing.
    mOwed += std::max(0.0, now - mLast);
    mLast = now;
    if (mOwed + mSlack < interval) return std::nullopt;

    double step = 0.0;
    if (mStep == Step::TimePassed) {
        step = std::min(mOwed, MAX_FRAME_STEP);
        mOwed = 0.0;
    } else {
        step = interval;
        mOwed -= interval;
        // What is left over keeps the steps in time with the clock; a backlog of more steps is
        // dropped rather than played back.
        if (mOwed + mSlack >= interval) mOwed = 0.0;
    }
    if (!mRateCounting) {
        mRateCounting = true;
        mRateStart = now;
    }
    ++mRateFrames;
    return step;
}

std::optional<double> FramePacer::frameRate(double now) {
    if (!mRateCounting) return std::nullopt;
    const double seconds = now - mRateStart;
    if (seconds < 1.0) return std::nullopt;
    const double rate = mRateFrames / seconds;
    mRateStart = now;
    mRateFrames = 0;
    return rate;
}

}  // namespace engine
