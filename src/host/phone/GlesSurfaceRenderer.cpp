/*
 * Creates and installs the GLES renderer on the first context, and has that same one rebuild its
 * GL objects on later ones.
 */
#include "host/phone/GlesSurfaceRenderer.h"

#include <memory>

#include "engine/gles/GlesRenderer.h"

void GlesSurfaceRenderer::contextCreated(const engine::Size& designSize) {
    if (mRenderer != nullptr) {
        mRenderer->recreateGlObjects();
        return;
    }
    auto renderer = std::make_unique<engine::GlesRenderer>(designSize);
    // Taken before the move below empties `renderer`.
    mRenderer = renderer.get();
    engine::Renderer::install(std::move(renderer));
}

void GlesSurfaceRenderer::setOutputSize(int widthPx, int heightPx) {
    if (mRenderer != nullptr) mRenderer->setOutputSize(widthPx, heightPx);
}
