#include "engine/RecordingRenderer.h"

namespace engine {

namespace {
std::unique_ptr<Renderer>& installed() {
    static std::unique_ptr<Renderer> instance;
    return instance;
}
}  // namespace

Renderer& Renderer::current() {
    auto& instance = installed();
    if (!instance) instance = std::make_unique<RecordingRenderer>();
    return *instance;
}

void Renderer::install(std::unique_ptr<Renderer> renderer) { installed() = std::move(renderer); }

void RecordingRenderer::pushMatrix() { mStack.push_back(mCurrent); }

void RecordingRenderer::popMatrix() {
    if (mStack.empty()) return;
    mCurrent = mStack.back();
    mStack.pop_back();
}

void RecordingRenderer::loadMatrix(const Mat4& m) { mCurrent = m; }

void RecordingRenderer::setBlendFunc(const BlendFunc& blend) { mBlend = blend; }

void RecordingRenderer::drawSolidPolygon(const Vec2* vertices, int count, const Color4F& color) {
    if (vertices == nullptr || count <= 0) return;
    mPolygons.push_back({std::vector<Vec2>(vertices, vertices + count), color, mBlend, mCurrent});
}

}  // namespace engine
