#pragma once

#include <array>

#include "engine/Vec2.h"

namespace engine {

// A 4x4 transform in column-major order (m[column * 4 + row]), used by the renderer's matrix stack.
struct Mat4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Mat4 identity() { return {}; }
    static Mat4 translation(float tx, float ty) {
        Mat4 t;
        t.m[12] = tx;
        t.m[13] = ty;
        return t;
    }
    static Mat4 scaling(float sx, float sy) {
        Mat4 t;
        t.m[0] = sx;
        t.m[5] = sy;
        return t;
    }
    // Rotation by the given angle in degrees, clockwise (the sense of a node's positive rotation).
    static Mat4 rotationClockwise(float degrees);

    Mat4 operator*(const Mat4& o) const;
    Vec2 transformPoint(const Vec2& p) const {
        return {m[0] * p.x + m[4] * p.y + m[12], m[1] * p.x + m[5] * p.y + m[13]};
    }
    bool operator==(const Mat4& o) const = default;
};

}  // namespace engine
