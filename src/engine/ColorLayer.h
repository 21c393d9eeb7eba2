#pragma once

#include <memory>

#include "engine/Layer.h"

namespace engine {

// A layer filled with one colour; its opacity is the colour's alpha. Covers the visible size unless
// given a size.
class ColorLayer : public Layer {
public:
    explicit ColorLayer(const Color4B& color);
    ColorLayer(const Color4B& color, float width, float height);
    static std::shared_ptr<ColorLayer> create(const Color4B& color);
    static std::shared_ptr<ColorLayer> create(const Color4B& color, float width, float height);
    const char* typeName() const override { return "ColorLayer"; }

    void draw(RenderPass& pass, const Mat4& transform) override;
};

}  // namespace engine
