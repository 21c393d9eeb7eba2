/*
 * Wraps a timed action and feeds it reshaped progress: start hands the target on, and update
 * passes the inner action a value that can lie outside 0..1 on the way.
 */
#include "engine/BackInOutEasing.h"

namespace engine {

// The base is built before mInner, so the duration is read before the pointer is moved from; a
// null inner gives 0.
BackInOutEasing::BackInOutEasing(std::shared_ptr<TimedAction> inner)
    : TimedAction(inner ? inner->getDuration() : 0.0f), mInner(std::move(inner)) {}

std::shared_ptr<BackInOutEasing> BackInOutEasing::create(std::shared_ptr<TimedAction> inner) {
    return std::make_shared<BackInOutEasing>(std::move(inner));
}

float BackInOutEasing::ease(float progress) {
    // The overshoot constant of the usual back curve, widened for the two halves.
    constexpr float s = 1.70158f * 1.525f;
    float t = progress * 2.0f;
    if (t < 1.0f) return 0.5f * (t * t * ((s + 1.0f) * t - s));
    t -= 2.0f;
    return 0.5f * (t * t * ((s + 1.0f) * t + s) + 2.0f);
}

void BackInOutEasing::start(Node* target) {
    TimedAction::start(target);
    if (mInner) mInner->start(target);
}

void BackInOutEasing::update(float progress) {
    // The end is sent as exactly 1, so rounding in the curve cannot leave the inner action beside
    // it.
    if (mInner) mInner->update(progress >= 1.0f ? 1.0f : ease(progress));
}

}  // namespace engine
