/*
 * Interpolates a node's position between the point where it stands when the action starts and a
 * fixed end point.
 */
#include "engine/MoveTo.h"

#include "engine/Node.h"

namespace engine {

MoveTo::MoveTo(float duration, const Vec2& position) : TimedAction(duration), mEnd(position) {}

std::shared_ptr<MoveTo> MoveTo::create(float duration, const Vec2& position) {
    return std::make_shared<MoveTo>(duration, position);
}

void MoveTo::start(Node* target) {
    TimedAction::start(target);
    mStart = target->getPosition();
}

void MoveTo::update(float progress) {
    // Computed from the stored start, so rounding does not build up between updates.
    if (mTarget != nullptr) mTarget->setPosition(mStart + (mEnd - mStart) * progress);
}

}  // namespace engine
