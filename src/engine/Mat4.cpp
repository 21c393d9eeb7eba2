/*
 * Builds clockwise rotations and multiplies column-major 4x4 matrices.
 */
#include "engine/Mat4.h"

#include <cmath>
#include <numbers>

namespace engine {

Mat4 Mat4::rotationClockwise(float degrees) {
    // Negated because a positive angle in this matrix turns counter-clockwise with y up: 90
    // degrees takes (1, 0) to (0, -1).
    const double rad = -static_cast<double>(degrees) * std::numbers::pi / 180.0;
    const float c = static_cast<float>(std::cos(rad));
    const float s = static_cast<float>(std::sin(rad));
    Mat4 r;
    r.m[0] = c;
    r.m[1] = s;
    r.m[4] = -s;
    r.m[5] = c;
    return r;
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 out;
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            // Row of this times column of o, so a * b applies b to a point first.
            for (int k = 0; k < 4; ++k) sum += m[k * 4 + row] * o.m[col * 4 + k];
            out.m[col * 4 + row] = sum;
        }
    }
    return out;
}

}  // namespace engine
