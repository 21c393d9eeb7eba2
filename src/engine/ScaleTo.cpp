/*
 * Scales a node over time, moving x and y independently towards fixed end values.
 */
#include "engine/ScaleTo.h"

#include "engine/Node.h"

namespace engine {

ScaleTo::ScaleTo(float duration, float scaleX, float scaleY)
    : TimedAction(duration), mEndX(scaleX), mEndY(scaleY) {}

std::shared_ptr<ScaleTo> ScaleTo::create(float duration, float scale) {
    return std::make_shared<ScaleTo>(duration, scale, scale);
}

std::shared_ptr<ScaleTo> ScaleTo::create(float duration, float scaleX, float scaleY) {
    return std::make_shared<ScaleTo>(duration, scaleX, scaleY);
}

void ScaleTo::start(Node* target) {
    TimedAction::start(target);
    // Read at start rather than construction, so scale changes made in between count.
    mStartX = target->getScaleX();
    mStartY = target->getScaleY();
}

void ScaleTo::update(float progress) {
    if (mTarget == nullptr) return;
    // From 1 to 3, progress 0.25 gives 1.5.
    mTarget->setScale(mStartX + (mEndX - mStartX) * progress, mStartY + (mEndY - mStartY) * progress);
}

}  // namespace engine
