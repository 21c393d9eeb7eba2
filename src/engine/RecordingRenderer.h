#pragma once

#include <string>
#include <vector>

#include "engine/Renderer.h"

namespace engine {

// A renderer that draws nothing and records every call: the default renderer, and what tests read.
class RecordingRenderer : public Renderer {
public:
    struct Polygon {
        std::vector<Vec2> vertices;
        Color4F color;  // alpha multiplied by the opacity factor
        BlendFunc blend;
        Mat4 transform;
    };
    struct Quad {
        std::string texture;  // the texture's name
        Vec2 corners[4];      // transformed by the current matrix
        TextureRegion region;
        Color4B color;        // alpha multiplied by the opacity factor
    };

    void pushMatrix() override;
    void popMatrix() override;
    void loadMatrix(const Mat4& m) override;
    void setBlendFunc(const BlendFunc& blend) override;
    void drawSolidPolygon(const Vec2* vertices, int count, const Color4F& color) override;
    void drawTexturedQuad(const Texture& texture, const Vec2 corners[4], const TextureRegion& region,
                          const Color4B& color) override;
    void beginFrame(const Color4B& clearColor) override;

    const std::vector<Polygon>& polygons() const { return mPolygons; }
    const std::vector<Quad>& quads() const { return mQuads; }
    // Every draw in order: "quad NAME" for a textured quad, "polygon" for a filled polygon.
    const std::vector<std::string>& drawLog() const { return mDrawLog; }
    int matrixDepth() const { return static_cast<int>(mStack.size()); }
    int framesBegun() const { return mFramesBegun; }
    void clear() {
        mPolygons.clear();
        mQuads.clear();
        mDrawLog.clear();
    }

private:
    std::vector<Polygon> mPolygons;
    std::vector<Quad> mQuads;
    std::vector<std::string> mDrawLog;
    std::vector<Mat4> mStack;
    Mat4 mCurrent;
    BlendFunc mBlend;
    int mFramesBegun = 0;
};

}  // namespace engine
