#pragma once

#include <cstddef>  // Image.h uses size_t

#include "engine/Image.h"

namespace engine {

// The drawing surface of a platform, as the frame driver sees it: whether it can draw, what it
// does around a drawing, how it gets its GL objects back after the platform lost its context,
// and its picture for screenshots. What a surface does not have, it leaves as the defaults.
class FrameSurface {
public:
    virtual ~FrameSurface() = default;

    // Whether a renderer is there to draw with.
    virtual bool canDraw() const { return true; }
    // Before the scenes are drawn (the renderer learns the design size, for instance).
    virtual void beforeDraw() {}
    // A new context replaces the one the platform lost: every GL object is made again.
    virtual void recreateGlObjects() {}
    // The picture as drawn last; empty when it cannot be read back.
    virtual Image readPixels() { return {}; }
};

}  // namespace engine
