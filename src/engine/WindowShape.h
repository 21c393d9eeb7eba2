#pragma once

#include "engine/Vec2.h"

namespace engine {

// The shape of a desktop window that shows a design space of a fixed aspect (the phone's 3:5).
// Plain arithmetic, so that the window code only applies what these functions decide.
class WindowShape {
public:
    WindowShape() = delete;

    // The size to give a window that the player resized from `previous` to `requested` (both in
    // window units), so that it keeps the design's aspect: the side that changed more, relative
    // to its old length, leads and the other follows, rounded to whole units. Never below one unit.
    static Size keptAspectSize(const Size& previous, const Size& requested, const Size& design);

    // Where the picture goes in an output of the given pixels: the largest rectangle of the design's
    // aspect, centred, in pixels with the origin at the top left. An output within a pixel of the
    // aspect gets the whole output, so exact fit stays exact; a full screen of another shape gets
    // bars on two sides.
    static Rect letterbox(const Size& output, const Size& design);

    // A point of the output (pixels, origin top left) in the pixels of the picture's rectangle.
    static Vec2 toPicture(const Vec2& outputPoint, const Rect& picture) { return outputPoint - picture.origin; }
};

}  // namespace engine
