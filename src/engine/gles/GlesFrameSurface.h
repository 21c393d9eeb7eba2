#pragma once

#include "engine/FrameSurface.h"

namespace engine {

class GlesRenderer;

// A surface drawn through the GLES2 renderer: before each drawing the renderer takes the running
// view's design size; a new context gets the renderer's GL objects made again; screenshots read
// the renderer's drawable back.
class GlesFrameSurface : public FrameSurface {
public:
    // The renderer (null until there is one) must outlive the surface.
    explicit GlesFrameSurface(GlesRenderer* renderer = nullptr) : mRenderer(renderer) {}
    void setRenderer(GlesRenderer* renderer) { mRenderer = renderer; }

    bool canDraw() const override { return mRenderer != nullptr; }
    void beforeDraw() override;
    void recreateGlObjects() override;
    Image readPixels() override;

private:
    GlesRenderer* mRenderer;
};

}  // namespace engine
