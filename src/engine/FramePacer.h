#pragma once

#include <optional>

namespace engine {

// Decides, from the times at which a platform's loop comes round (seconds from any fixed origin),
// when a frame is due and by how much it advances the game. The time that passed since the last
// frame is owed to the game; a frame is due once the frame interval is owed, to within `slack`
// (how far from the exact time the platform's calls fall: a loop that sleeps to the time is off
// by a fraction of a millisecond, one called on the screen's refreshes by part of a refresh).
//
// A frame either advances the game by all the time owed, but never by more than a quarter of a
// second, so that a stalled machine does not make the game leap; or by exactly one frame
// interval, keeping what is left over for the next one, but never a second step for a backlog.
// After a restart (a pause, the first call) nothing is owed until the loop comes round again.
// It also measures the frame rate once a second.
class FramePacer {
public:
    static constexpr double MAX_FRAME_STEP = 0.25;
    enum class Step { TimePassed, OneInterval };

    FramePacer(Step step, double slack) : mStep(step), mSlack(slack) {}

    // How long to wait before the next frame is due; 0 when it is due now, or when the pacer has
    // no time yet to count from (the next call of beginFrame starts the count).
    double waitBeforeFrame(double now, double interval) const;
    // The loop has come round at `now`: the step of the frame that is due, none when none is.
    std::optional<double> beginFrame(double now, double interval);
    // Forgets the time owed: the next call of beginFrame starts counting afresh.
    void restart() { mCounting = false; }

    // The frames per second over the last second or more, once that much time has passed since
    // the last figure; none before.
    std::optional<double> frameRate(double now);

private:
    Step mStep;
    double mSlack;
    bool mCounting = false;
    double mLast = 0.0;
    double mOwed = 0.0;
    bool mRateCounting = false;
    double mRateStart = 0.0;
    int mRateFrames = 0;
};

}  // namespace engine
