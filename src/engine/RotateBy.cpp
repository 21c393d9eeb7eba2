/*
 * Turns a node over time, computing each angle from the recorded start so rounding does not build
 * up.
 */
#include "engine/RotateBy.h"

#include "engine/Node.h"

namespace engine {

RotateBy::RotateBy(float duration, float degrees) : TimedAction(duration), mDelta(degrees) {}

std::shared_ptr<RotateBy> RotateBy::create(float duration, float degrees) {
    return std::make_shared<RotateBy>(duration, degrees);
}

void RotateBy::start(Node* target) {
    TimedAction::start(target);
    mStart = target->getRotation();
}

void RotateBy::update(float progress) {
    // Start 30, delta 90 and progress 0.5 give 75.
    if (mTarget != nullptr) mTarget->setRotation(mStart + mDelta * progress);
}

}  // namespace engine
