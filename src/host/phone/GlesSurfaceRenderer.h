#pragma once

#include "host/phone/SurfaceRenderer.h"

namespace engine {
class GlesRenderer;
}

// The phone's surface drawn through the GLES2 renderer, which it installs as the engine's
// renderer on the first context and keeps for the life of the process: a later context gets
// every GL object re-created from the pixels the renderer keeps.
class GlesSurfaceRenderer : public SurfaceRenderer {
public:
    void contextCreated(const engine::Size& designSize) override;
    void setOutputSize(int widthPx, int heightPx) override;
    bool isReady() const override { return mRenderer != nullptr; }

private:
    engine::GlesRenderer* mRenderer = nullptr;  // owned by engine::Renderer's installation
};
