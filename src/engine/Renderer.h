#pragma once

#include <memory>

#include "engine/Color.h"
#include "engine/Mat4.h"
#include "engine/Vec2.h"

namespace engine {

// Blend factors of a drawing command.
enum class BlendFactor { Zero, One, SrcAlpha, OneMinusSrcAlpha, DstAlpha, OneMinusDstAlpha };

struct BlendFunc {
    BlendFactor src = BlendFactor::One;
    BlendFactor dst = BlendFactor::OneMinusSrcAlpha;
    constexpr bool operator==(const BlendFunc& o) const = default;
};

// The immediate drawing that custom drawing commands use inside the renderer's pass: a model-view
// matrix stack, a blend function and filled polygons in design units.
class Renderer {
public:
    virtual ~Renderer() = default;

    virtual void pushMatrix() = 0;
    virtual void popMatrix() = 0;
    virtual void loadMatrix(const Mat4& m) = 0;
    virtual void setBlendFunc(const BlendFunc& blend) = 0;
    virtual void drawSolidPolygon(const Vec2* vertices, int count, const Color4F& color) = 0;

    // The renderer of the pass in progress (or the one installed for tests); never null once a
    // renderer is installed. Without one, drawing goes nowhere.
    static Renderer& current();
    static void install(std::unique_ptr<Renderer> renderer);
};

}  // namespace engine
