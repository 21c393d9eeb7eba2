/*
 * Converts points between frame pixels and design units with one factor per axis, worked out from
 * the two sizes at each call, so a changed frame size counts at once.
 */
#include "engine/View.h"

namespace engine {

View::View(std::string name, const Size& frameSize)
    : mName(std::move(name)), mFrameSize(frameSize), mDesignSize(frameSize) {}

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (width <= 0.0f || height <= 0.0f) return;
    mDesignSize = Size{width, height};
    mPolicy = policy;
}

float View::getScaleX() const {
    return mDesignSize.width > 0.0f ? mFrameSize.width / mDesignSize.width : 1.0f;
}

float View::getScaleY() const {
    return mDesignSize.height > 0.0f ? mFrameSize.height / mDesignSize.height : 1.0f;
}

Vec2 View::frameToDesign(const Vec2& framePoint) const {
    // With a frame 960 high and a design height of 480 the factor is 2, so frame y 200 becomes 480
    // - 100 = 380.
    return {framePoint.x / getScaleX(), mDesignSize.height - framePoint.y / getScaleY()};
}

Vec2 View::designToFrame(const Vec2& designPoint) const {
    return {designPoint.x * getScaleX(), (mDesignSize.height - designPoint.y) * getScaleY()};
}

}  // namespace engine
