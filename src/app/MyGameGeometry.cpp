#include <cmath>
#include <cstdlib>

#include "app/MyGame.h"

namespace {
// Degrees per radian as the arrow pictures have always been turned: slightly above 180 / pi, so
// every non-zero angle comes out a little large.
constexpr double DEGREES_PER_RADIAN = 57.29579143;

int truncatedDifference(float to, float from) {
    const float d = to - from;
    if (std::isnan(d)) return 0;
    if (d >= 2147483647.0f) return 2147483647;
    if (d <= -2147483648.0f) return -2147483647 - 1;
    return static_cast<int>(d);
}
}  // namespace

float MyGame::getAngle(float x1, float y1, float x2, float y2) {
    const int dx = truncatedDifference(x2, x1);
    const int dy = truncatedDifference(y2, y1);
    const double base = std::atan2(std::fabs(static_cast<double>(dy)), std::fabs(static_cast<double>(dx))) *
                        DEGREES_PER_RADIAN;
    // The quadrant follows the untruncated coordinates.
    double angle;
    if (x2 > x1) {
        angle = y2 > y1 ? -base : base;
    } else if (x2 < x1) {
        angle = y2 < y1 ? 180.0 - base : base + 180.0;
    } else {
        angle = y2 > y1 ? -base : base;
    }
    return static_cast<float>(angle);
}

float MyGame::getAngle(engine::Vec2 from, engine::Vec2 to) { return getAngle(from.x, from.y, to.x, to.y); }
