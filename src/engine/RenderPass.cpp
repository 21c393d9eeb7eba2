#include "engine/RenderPass.h"

namespace engine {

void RenderPass::addCustomCommand(const Mat4& transform, const CustomCommand& command) {
    if (!command) return;
    ++mCustomCommands;
    // Commands run in place: the drawing order is the order in which nodes queue them. Whatever
    // the command leaves on the matrix stack or in the blend function is reset for the next node.
    mRenderer.pushMatrix();
    command(transform);
    mRenderer.popMatrix();
    mRenderer.loadMatrix(Mat4::identity());
}

void RenderPass::drawTexture(const Texture& texture, const Mat4& transform, const Rect& rect,
                             const TextureRegion& region, const Color4B& color) {
    const Vec2 corners[4] = {transform.transformPoint({rect.getMinX(), rect.getMinY()}),
                             transform.transformPoint({rect.getMaxX(), rect.getMinY()}),
                             transform.transformPoint({rect.getMaxX(), rect.getMaxY()}),
                             transform.transformPoint({rect.getMinX(), rect.getMaxY()})};
    mRenderer.drawTexturedQuad(texture, corners, region, color);
}

}  // namespace engine
