/*
 * Draws the layer's content rectangle as one solid polygon. The fill is kept as the node's own
 * colour and opacity, which draw reads afresh, so it follows later changes to either.
 */
#include "engine/ColorLayer.h"

#include "engine/RenderPass.h"

namespace engine {

ColorLayer::ColorLayer(const Color4B& color) {
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
}

// Delegates first, so that the size given here replaces whatever the other constructor left.
ColorLayer::ColorLayer(const Color4B& color, float width, float height) : ColorLayer(color) {
    setContentSize({width, height});
}

std::shared_ptr<ColorLayer> ColorLayer::create(const Color4B& color) {
    return std::make_shared<ColorLayer>(color);
}

std::shared_ptr<ColorLayer> ColorLayer::create(const Color4B& color, float width, float height) {
    return std::make_shared<ColorLayer>(color, width, height);
}

void ColorLayer::draw(RenderPass& pass, const Mat4& transform) {
    const Size& size = getContentSize();
    // Corners run round the edge in order; swapping two would cross the outline.
    const Vec2 corners[4] = {transform.transformPoint({0, 0}), transform.transformPoint({size.width, 0}),
                             transform.transformPoint({size.width, size.height}),
                             transform.transformPoint({0, size.height})};
    const Color3B& c = getColor();
    Renderer& r = pass.renderer();
    r.setBlendFunc(ALPHA_BLEND);
    // Channels go from 0..255 to 0..1, so an opacity of 51 becomes 0.2.
    r.drawSolidPolygon(corners, 4, {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, getOpacity() / 255.0f});
}

}  // namespace engine
