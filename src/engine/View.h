#pragma once

#include <string>

#include "engine/Vec2.h"

namespace engine {

// How the design space is fitted to the frame. Exact fit stretches x and y independently so the
// design space covers the whole frame: no border, no cropping, distorted when the aspect differs.
enum class ResolutionPolicy { ExactFit };

// The view: the frame in device pixels (y down, origin at the top left) and the design resolution
// that the game lays out against (y up, origin at the bottom left).
class View {
public:
    View(std::string name, const Size& frameSize);

    const std::string& getName() const { return mName; }
    const Size& getFrameSize() const { return mFrameSize; }
    void setFrameSize(const Size& frameSize) { mFrameSize = frameSize; }

    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    // The frame size until a design resolution is set.
    const Size& getDesignResolutionSize() const { return mDesignSize; }
    ResolutionPolicy getResolutionPolicy() const { return mPolicy; }

    // Frame pixels per design unit along each axis.
    float getScaleX() const;
    float getScaleY() const;
    Vec2 frameToDesign(const Vec2& framePoint) const;
    Vec2 designToFrame(const Vec2& designPoint) const;

private:
    std::string mName;
    Size mFrameSize;
    Size mDesignSize;
    ResolutionPolicy mPolicy = ResolutionPolicy::ExactFit;
};

}  // namespace engine
