#include "engine/TimedAction.h"

#include <algorithm>

namespace engine {

namespace {
// A duration made of whole frames ends on its last frame despite rounding of the frame times.
constexpr double TIME_SLACK = 1e-6;
}  // namespace

TimedAction::TimedAction(float duration) : mDuration(std::max(0.0f, duration)) {}

void TimedAction::start(Node* target) {
    Action::start(target);
    mElapsed = 0.0;
    mDone = false;
}

double TimedAction::step(double dt) {
    if (mDone) return dt;
    const double remaining = mDuration - mElapsed;
    if (dt + TIME_SLACK >= remaining) {
        mElapsed = mDuration;
        mDone = true;
        update(1.0f);
        return std::max(0.0, dt - remaining);
    }
    mElapsed += dt;
    update(static_cast<float>(mElapsed / mDuration));
    return 0.0;
}

}  // namespace engine
