#pragma once

#include "engine/Vec2.h"

// The GL side of the phone's surface: the renderer the game draws with on the host's GL context.
// Its calls come on the GL thread with the context current.
class SurfaceRenderer {
public:
    virtual ~SurfaceRenderer() = default;

    // A GL context is new on this thread (first start, or the platform lost the old one): the
    // first call makes the renderer and installs it as engine::Renderer::current(), later calls
    // re-create every GL object it holds (programs, buffers, textures) from the pixels it keeps.
    virtual void contextCreated(const engine::Size& designSize) = 0;
    // The drawable in pixels; the exact-fit view stretches the design space over it.
    virtual void setOutputSize(int widthPx, int heightPx) = 0;
    // Whether contextCreated has made a renderer that can draw.
    virtual bool isReady() const = 0;
};
