/*
 * Draws a picture as up to nine textured rectangles. create loads the texture and sets the size
 * and borders; draw derives four edges per axis, in node space and in picture fractions, and pairs
 * them cell by cell. Without a texture, setBorders and draw do nothing.
 */
#include "engine/NineSliceSprite.h"

#include <algorithm>

#include "engine/RenderPass.h"
#include "engine/Renderer.h"

namespace engine {

NineSliceSprite::NineSliceSprite() { setAnchorPoint({0.5f, 0.5f}); }

std::shared_ptr<NineSliceSprite> NineSliceSprite::create(const std::string& picture) {
    auto texture = Renderer::current().loadPicture(picture);
    if (!texture) return nullptr;
    auto sprite = std::make_shared<NineSliceSprite>();
    sprite->mPicture = picture;
    sprite->mTexture = std::move(texture);
    const float w = static_cast<float>(sprite->mTexture->width());
    const float h = static_cast<float>(sprite->mTexture->height());
    sprite->setContentSize({w, h});
    sprite->setBorders(w / 3.0f, w / 3.0f, h / 3.0f, h / 3.0f);
    return sprite;
}

void NineSliceSprite::setBorders(float left, float right, float top, float bottom) {
    if (!mTexture) return;
    const float w = static_cast<float>(mTexture->width());
    const float h = static_cast<float>(mTexture->height());
    mLeft = std::clamp(left, 0.0f, w);
    // The left border has priority and the right gets what remains: on a 90 pixel wide picture, 60
    // and 50 become 60 and 30. This also keeps the upper bound from going below zero, which
    // std::clamp requires.
    mRight = std::clamp(right, 0.0f, w - mLeft);
    mTop = std::clamp(top, 0.0f, h);
    mBottom = std::clamp(bottom, 0.0f, h - mTop);
}

void NineSliceSprite::draw(RenderPass& pass, const Mat4& transform) {
    if (!mTexture) return;
    const float tw = static_cast<float>(mTexture->width());
    const float th = static_cast<float>(mTexture->height());
    const Size& size = getContentSize();
    // Borders shrink together when the content is smaller than the two borders of an axis.
    const float fitX = mLeft + mRight > size.width && mLeft + mRight > 0 ? size.width / (mLeft + mRight) : 1.0f;
    // Borders of 30 and 30 in a height of 40 scale by 2/3 to 20 each, leaving the middle row no
    // height.
    const float fitY = mTop + mBottom > size.height && mTop + mBottom > 0 ? size.height / (mTop + mBottom) : 1.0f;
    // Node-space edges (x left to right, y bottom to top) and picture edges (u left to right,
    // v top to bottom) of the three columns and rows.
    const float xs[4] = {0, mLeft * fitX, size.width - mRight * fitX, size.width};
    // Not scaled by fitX, so a shrunken border still shows its whole strip of the picture,
    // squeezed.
    const float us[4] = {0, mLeft / tw, (tw - mRight) / tw, 1};
    const float ys[4] = {0, mBottom * fitY, size.height - mTop * fitY, size.height};
    // Runs from 1 down to 0 because v points down while y points up: row 0 is the bottom strip,
    // from (th - mBottom) / th to 1.
    const float vs[4] = {1, (th - mBottom) / th, mTop / th, 0};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const float w = xs[col + 1] - xs[col];
            const float h = ys[row + 1] - ys[row];
            // Skips cells without area, such as those of a zero border or of a centre squeezed out
            // by the borders.
            if (w <= 0.0f || h <= 0.0f) continue;
            drawTexture(pass, transform, *mTexture, Rect{xs[col], ys[row], w, h},
                        TextureRegion{us[col], vs[row + 1], us[col + 1], vs[row]});
        }
    }
}

}  // namespace engine
