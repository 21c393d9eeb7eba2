#pragma once

#include <optional>

namespace engine {

// Paces a window's frames on a real clock (times in seconds from any fixed origin): a frame is
// due once the frame interval has passed since the last one, and advances the game by the time
// that really passed, but never by more than a quarter of a second, so that a stalled machine
// does not make the game leap. It also measures the frame rate once a second.
class FramePacer {
public:
    static constexpr double MAX_FRAME_STEP = 0.25;

    explicit FramePacer(double now) : mLast(now), mRateStart(now) {}

    // How long to wait before the next frame is due; 0 when it is due now.
    double waitBeforeFrame(double now, double interval) const;
    // Starts a due frame: the time it advances the game by.
    double beginFrame(double now);
    // After a pause (the application in the background), the next frame does not count it.
    void restart(double now) { mLast = now; }

    // The frames per second over the last second or more, once that much time has passed since
    // the last figure; none before.
    std::optional<double> frameRate(double now);

private:
    double mLast;
    double mRateStart;
    int mRateFrames = 0;
};

}  // namespace engine
