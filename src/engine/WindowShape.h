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
    // With a `limit` (the screen's usable area less the window's frame; a side of 0 is no limit)
    // the result then fits it as fitWithin says, so that no part of the game leaves the screen.
    static Size keptAspectSize(const Size& previous, const Size& requested, const Size& design,
                               const Size& limit = {});

    // `size` (of the design's aspect) made to fit `limit`: a side that would pass the limit stops
    // there and the other side shrinks to keep the aspect; a size that fits is returned as it is.
    // Rounded to whole units, never below one unit; a side of 0 in `limit` sets no bound.
    static Size fitWithin(const Size& size, const Size& limit, const Size& design);

    // Where the picture goes in an output of the given pixels: the largest rectangle of the design's
    // aspect, centred, in pixels with the origin at the top left. An output within a pixel of the
    // aspect gets the whole output, so exact fit stays exact; a full screen of another shape gets
    // bars on two sides.
    static Rect letterbox(const Size& output, const Size& design);

    // A point of the output (pixels, origin top left) in the pixels of the picture's rectangle.
    static Vec2 toPicture(const Vec2& outputPoint, const Rect& picture) { return outputPoint - picture.origin; }
};

}  // namespace engine
