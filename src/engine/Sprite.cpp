/*
 * Shows one texture obtained from the current renderer and takes the node's size from it.
 */
#include "engine/Sprite.h"

#include "engine/RenderPass.h"
#include "engine/Renderer.h"

namespace engine {

Sprite::Sprite() { setAnchorPoint({0.5f, 0.5f}); }
Sprite::~Sprite() = default;

std::shared_ptr<Sprite> Sprite::create() { return std::make_shared<Sprite>(); }

std::shared_ptr<Sprite> Sprite::create(const std::string& picture) {
    auto sprite = std::make_shared<Sprite>();
    if (!sprite->setPicture(picture)) return nullptr;
    return sprite;
}

// Loads before changing anything, so a failure keeps the old picture, name and size. A 64 x 32
// texture sets a content size of 64 x 32, replacing any size set earlier.
bool Sprite::setPicture(const std::string& picture) {
    auto texture = Renderer::current().loadPicture(picture);
    if (!texture) return false;
    mTexture = std::move(texture);
    mPicture = picture;
    setContentSize({static_cast<float>(mTexture->width()), static_cast<float>(mTexture->height())});
    return true;
}

void Sprite::draw(RenderPass& pass, const Mat4& transform) {
    if (mTexture) drawTexture(pass, transform, *mTexture);
}

}  // namespace engine
