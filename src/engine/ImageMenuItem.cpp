/*
 * Builds a button from up to three pictures and picks the one to draw from the item's state at
 * each draw, so a state change needs no bookkeeping here. The name reported and the picture drawn
 * come from the same choice and cannot disagree.
 */
#include "engine/ImageMenuItem.h"

#include "engine/RenderPass.h"
#include "engine/Renderer.h"

namespace engine {

ImageMenuItem::ImageMenuItem() = default;

std::shared_ptr<ImageMenuItem> ImageMenuItem::create(const std::string& normal, const std::string& pressed,
                                                     const std::string& disabled, Callback callback) {
    Renderer& renderer = Renderer::current();
    auto normalTexture = renderer.loadPicture(normal);
    // Only this picture is required, because the item's size and the fallbacks depend on it.
    if (!normalTexture) return nullptr;
    auto item = std::make_shared<ImageMenuItem>();
    item->mNormal = {normal, normalTexture};
    if (!pressed.empty()) {
        // A failed load leaves the texture null, which currentPicture takes as not given.
        if (auto t = renderer.loadPicture(pressed)) item->mPressedPicture = {pressed, t};
    }
    if (!disabled.empty()) {
        if (auto t = renderer.loadPicture(disabled)) item->mDisabled = {disabled, t};
    }
    item->setContentSize({static_cast<float>(normalTexture->width()), static_cast<float>(normalTexture->height())});
    item->setCallback(std::move(callback));
    return item;
}

const ImageMenuItem::Picture& ImageMenuItem::currentPicture() const {
    // Disabled is tested before pressed, so an item disabled while held does not look pressed.
    if (!isEnabled()) return mDisabled.texture ? mDisabled : mNormal;
    if (isPressed()) return mPressedPicture.texture ? mPressedPicture : mNormal;
    return mNormal;
}

std::string ImageMenuItem::getCurrentPictureName() const { return currentPicture().name; }

void ImageMenuItem::draw(RenderPass& pass, const Mat4& transform) {
    const Picture& picture = currentPicture();
    if (!picture.texture) return;
    // Pictures of another size than the normal one are centred on the item.
    const Size& size = getContentSize();
    const float w = static_cast<float>(picture.texture->width());
    const float h = static_cast<float>(picture.texture->height());
    // A 60 x 40 picture on a 50 x 50 item starts at (-5, 5), overhanging both sides equally.
    drawTexture(pass, transform, *picture.texture, Rect{(size.width - w) * 0.5f, (size.height - h) * 0.5f, w, h},
                TextureRegion{});
}

}  // namespace engine
