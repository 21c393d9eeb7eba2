/*
 * Holds the installed renderer and implements the one that records draws instead of showing them.
 * Polygons are stored with the current matrix beside their raw vertices, while quads are stored
 * with corners already transformed.
 */
#include "engine/RecordingRenderer.h"

#include <cmath>

namespace engine {

namespace {
std::unique_ptr<Renderer>& installed() {
    // Never destroyed, like the scene runner (SceneRunner::current): at exit the service stays
    // installed, and nothing of it runs during static destruction.
    static auto* const instance = new std::unique_ptr<Renderer>();
    return *instance;
}
}  // namespace

Renderer& Renderer::current() {
    auto& instance = installed();
    // Created on first use, and again after a null renderer is installed.
    if (!instance) instance = std::make_unique<RecordingRenderer>();
    return *instance;
}

void Renderer::install(std::unique_ptr<Renderer> renderer) { installed() = std::move(renderer); }

void RecordingRenderer::pushMatrix() { mStack.push_back(mCurrent); }

void RecordingRenderer::popMatrix() {
    // An unmatched pop leaves the current matrix as it is.
    if (mStack.empty()) return;
    mCurrent = mStack.back();
    mStack.pop_back();
}

void RecordingRenderer::loadMatrix(const Mat4& m) { mCurrent = m; }

void RecordingRenderer::setBlendFunc(const BlendFunc& blend) { mBlend = blend; }

void RecordingRenderer::drawSolidPolygon(const Vec2* vertices, int count, const Color4F& color) {
    if (vertices == nullptr || count <= 0) return;
    Color4F c = color;
    c.a *= getOpacityFactor();
    mPolygons.push_back({std::vector<Vec2>(vertices, vertices + count), c, mBlend, mCurrent});
    mDrawLog.emplace_back("polygon");
}

void RecordingRenderer::drawTexturedQuad(const Texture& texture, const Vec2 corners[4],
                                         const TextureRegion& region, const Color4B& color) {
    Quad q;
    q.texture = texture.name();
    for (int i = 0; i < 4; ++i) q.corners[i] = mCurrent.transformPoint(corners[i]);
    q.region = region;
    q.color = color;
    // Rounded to nearest: alpha 255 with factor 0.5 gives 127.5, stored as 128.
    q.color.a = static_cast<uint8_t>(std::lround(color.a * getOpacityFactor()));
    mQuads.push_back(q);
    mDrawLog.push_back("quad " + texture.name());
}

void RecordingRenderer::beginFrame(const Color4B&) {
    ++mFramesBegun;
    // Drops matrices left over from unbalanced pushes. Recorded draws stay until clear is called.
    mStack.clear();
    mCurrent = Mat4::identity();
}

}  // namespace engine
