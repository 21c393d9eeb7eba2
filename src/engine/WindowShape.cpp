/*
 * Works out window sizes and picture rectangles of the design's aspect, keeping no state between
 * calls. keptAspectSize picks the side that leads and passes its result through fitWithin, while
 * letterbox works on its own from an output's size.
 */
#include "engine/WindowShape.h"

#include <algorithm>
#include <cmath>

namespace engine {

Size WindowShape::keptAspectSize(const Size& previous, const Size& requested, const Size& design, const Size& limit) {
    if (design.width <= 0.0f || design.height <= 0.0f) return requested;
    const float aspect = design.width / design.height;
    // With no previous size the changes count as 1 and 0, so the width leads.
    const float widthChange =
        previous.width > 0.0f ? std::fabs(requested.width - previous.width) / previous.width : 1.0f;
    const float heightChange =
        previous.height > 0.0f ? std::fabs(requested.height - previous.height) / previous.height : 0.0f;
    float width = requested.width;
    float height = requested.height;
    if (widthChange >= heightChange) {
        // For a 480x800 design, going from 480x800 to 600x810 changes the width by 0.25 and the
        // height by 0.0125, so the height becomes 600 / 0.6 = 1000.
        height = std::round(width / aspect);
    } else {
        width = std::round(height * aspect);
    }
    return fitWithin({std::max(1.0f, width), std::max(1.0f, height)}, limit, design);
}

Size WindowShape::fitWithin(const Size& size, const Size& limit, const Size& design) {
    if (design.width <= 0.0f || design.height <= 0.0f) return size;
    const float aspect = design.width / design.height;
    float width = size.width;
    float height = size.height;
    if (limit.width > 0.0f && width > limit.width) {
        width = std::floor(limit.width);
        height = std::round(width / aspect);
    }
    // Tests the height as the width step left it: 900x1500 in a limit of 600x800 first becomes
    // 600x1000, then 480x800.
    if (limit.height > 0.0f && height > limit.height) {
        height = std::floor(limit.height);
        width = std::round(height * aspect);
    }
    // Rounding may leave the width a unit past its limit; that unit comes off the height's share.
    if (limit.width > 0.0f && width > limit.width) {
        width = std::floor(limit.width);
        height = std::floor(width / aspect);
    }
    return {std::max(1.0f, width), std::max(1.0f, height)};
}

Rect WindowShape::letterbox(const Size& output, const Size& design) {
    if (design.width <= 0.0f || design.height <= 0.0f || output.width <= 0.0f || output.height <= 0.0f) {
        return {0.0f, 0.0f, output.width, output.height};
    }
    const float scale = std::min(output.width / design.width, output.height / design.height);
    const float width = std::round(design.width * scale);
    const float height = std::round(design.height * scale);
    // A remainder of up to one pixel on both axes counts as rounding: a 3:5 design in 600x1001
    // comes to 600x1000 and gets the whole output.
    if (output.width - width <= 1.0f && output.height - height <= 1.0f) {
        return {0.0f, 0.0f, output.width, output.height};
    }
    return {std::floor((output.width - width) * 0.5f), std::floor((output.height - height) * 0.5f), width, height};
}

}  // namespace engine
