#pragma once

#include <functional>

#include "engine/Renderer.h"

namespace engine {

// One drawing of a scene graph. Nodes draw through it in drawing order; a layer queues its custom
// drawing command here, and the command runs at that point of the order, with the renderer of the
// pass as Renderer::current().
class RenderPass {
public:
    explicit RenderPass(Renderer& renderer) : mRenderer(renderer) {}

    Renderer& renderer() { return mRenderer; }

    using CustomCommand = std::function<void(const Mat4& transform)>;
    // Queues a custom drawing command carrying a transform (usually the layer's own); the command
    // typically pushes the matrix, loads the transform, draws polygons and pops.
    void addCustomCommand(const Mat4& transform, const CustomCommand& command);

    // Draws a texture region onto a rectangle of node space under the node's transform.
    void drawTexture(const Texture& texture, const Mat4& transform, const Rect& rect,
                     const TextureRegion& region, const Color4B& color);

    int customCommandCount() const { return mCustomCommands; }

private:
    Renderer& mRenderer;
    int mCustomCommands = 0;
};

}  // namespace engine
