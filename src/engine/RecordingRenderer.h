#pragma once

#include <vector>

#include "engine/Renderer.h"

namespace engine {

// A renderer that draws nothing and records every call: the default renderer, and what tests read.
class RecordingRenderer : public Renderer {
public:
    struct Polygon {
        std::vector<Vec2> vertices;
        Color4F color;
        BlendFunc blend;
        Mat4 transform;
    };

    void pushMatrix() override;
    void popMatrix() override;
    void loadMatrix(const Mat4& m) override;
    void setBlendFunc(const BlendFunc& blend) override;
    void drawSolidPolygon(const Vec2* vertices, int count, const Color4F& color) override;

    const std::vector<Polygon>& polygons() const { return mPolygons; }
    int matrixDepth() const { return static_cast<int>(mStack.size()); }
    void clear() { mPolygons.clear(); }

private:
    std::vector<Polygon> mPolygons;
    std::vector<Mat4> mStack;
    Mat4 mCurrent;
    BlendFunc mBlend;
};

}  // namespace engine
