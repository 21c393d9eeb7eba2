#include "engine/FramePacer.h"

#include <algorithm>

namespace engine {

double FramePacer::waitBeforeFrame(double now, double interval) const {
    // Half a millisecond early is on time: the sleep that precedes a frame is not that precise.
    const double left = interval - (now - mLast);
    return left > 0.0005 ? left : 0.0;
}

double FramePacer::beginFrame(double now) {
    const double step = std::clamp(now - mLast, 0.0, MAX_FRAME_STEP);
    mLast = now;
    ++mRateFrames;
    return step;
}

std::optional<double> FramePacer::frameRate(double now) {
    const double seconds = now - mRateStart;
    if (seconds < 1.0) return std::nullopt;
    const double rate = mRateFrames / seconds;
    mRateStart = now;
    mRateFrames = 0;
    return rate;
}

}  // namespace engine
