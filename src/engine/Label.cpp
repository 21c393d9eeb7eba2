#include "engine/Label.h"

#include <algorithm>
#include <cmath>

#include "engine/RenderPass.h"
#include "engine/Renderer.h"
#include "engine/TextLayout.h"
#include "engine/TextRenderer.h"

namespace engine {

Label::Label(std::string text, std::string fontName, float fontSize)
    : mText(std::move(text)), mFontName(std::move(fontName)), mFontSize(fontSize), mShownFontSize(fontSize) {
    setAnchorPoint({0.5f, 0.5f});
    layOut();
}

std::shared_ptr<Label> Label::create(const std::string& text, const std::string& fontName, float fontSize,
                                     const Size& area, TextHAlign hAlign, TextVAlign vAlign) {
    auto label = std::make_shared<Label>(text, fontName, fontSize);
    label->mArea = area;
    label->mHAlign = hAlign;
    label->mVAlign = vAlign;
    label->layOut();
    return label;
}

void Label::setString(const std::string& text) {
    if (text == mText) return;
    mText = text;
    layOut();
}

void Label::setFontSize(float size) {
    mFontSize = size;
    layOut();
}

void Label::setShrinkToFit(bool shrink, float minimumSize) {
    mShrinkToFit = shrink;
    mMinimumShrinkSize = minimumSize;
    layOut();
}

void Label::setArea(const Size& area) {
    mArea = area;
    layOut();
}

void Label::setHorizontalAlignment(TextHAlign align) {
    mHAlign = align;
    mTextureStale = true;
}

void Label::setVerticalAlignment(TextVAlign align) {
    mVAlign = align;
    mTextureStale = true;
}

float Label::wrapAt(float fontSize) {
    TextRenderer& text = TextRenderer::current();
    mLines = TextLayout::wrapLines(text, mFontName, fontSize, mText, mArea.width);
    mLineWidths.clear();
    for (const auto& line : mLines) mLineWidths.push_back(text.measureWidth(mFontName, fontSize, line));
    mLineHeight = text.lineHeight(mFontName, fontSize);
    return mLineHeight * static_cast<float>(mLines.size());
}

void Label::layOut() {
    mLayoutScale = TextRenderer::current().pixelScale();
    mShownFontSize = mFontSize;
    float natural = wrapAt(mShownFontSize);
    if (mShrinkToFit && mArea.height > 0.0f) {
        // One point at a time: a smaller size can also change where the lines break, so each
        // candidate is wrapped afresh. Sizes are small numbers, so this stays a handful of steps.
        while (natural > mArea.height && mShownFontSize > mMinimumShrinkSize) {
            mShownFontSize = std::max(mShownFontSize - 1.0f, mMinimumShrinkSize);
            natural = wrapAt(mShownFontSize);
        }
    }
    const float widest = mLineWidths.empty() ? 0.0f : *std::max_element(mLineWidths.begin(), mLineWidths.end());
    setContentSize({mArea.width > 0.0f ? mArea.width : widest, mArea.height > 0.0f ? mArea.height : natural});
    mTextureStale = true;
}

Vec2 Label::getLineOffset(size_t index) const {
    const Size& size = getContentSize();
    const float width = index < mLineWidths.size() ? mLineWidths[index] : 0.0f;
    float x = 0.0f;
    if (mHAlign == TextHAlign::Center) x = (size.width - width) * 0.5f;
    if (mHAlign == TextHAlign::Right) x = size.width - width;
    const float total = mLineHeight * static_cast<float>(mLines.size());
    float top = 0.0f;
    // A shrinking label whose text is too tall even at its minimum size keeps its first lines and
    // loses the end, whatever its alignment: a message cut at both ends reads worse.
    const bool overflowing = mShrinkToFit && total > size.height;
    if (!overflowing && mVAlign == TextVAlign::Center) top = (size.height - total) * 0.5f;
    if (!overflowing && mVAlign == TextVAlign::Bottom) top = size.height - total;
    return {x, top + mLineHeight * static_cast<float>(index)};
}

void Label::draw(RenderPass& pass, const Mat4& transform) {
    Renderer& renderer = pass.renderer();
    TextRenderer& text = TextRenderer::current();
    // A surface of another size: the lines are measured again at the new scale, so that breaks and
    // widths are those of the pixels drawn.
    const float scale = text.pixelScale();
    if (scale != mLayoutScale) layOut();
    if (mTextureStale || mTextureOwner != &renderer) {
        mTexture.reset();
        mTextureOwner = &renderer;
        mTextureStale = false;
        // The texture holds the label's area at the renderer's pixels; it is drawn over the area
        // in design units. A scaled size that is a whole number but for rounding is not one more.
        auto pixels = [scale](float units) {
            if (scale == 1.0f) return static_cast<int>(std::ceil(units));
            const float p = units * scale;
            return static_cast<int>(std::ceil(p - p * 1e-5f));
        };
        const int w = pixels(getContentSize().width);
        const int h = pixels(getContentSize().height);
        if (w > 0 && h > 0 && !mText.empty()) {
            Image image(w, h);
            for (size_t i = 0; i < mLines.size(); ++i) {
                if (mLines[i].empty()) continue;
                const Image line = text.renderLine(mFontName, mShownFontSize, mLines[i]);
                const Vec2 offset = getLineOffset(i);
                const int ox = static_cast<int>(std::lround(offset.x * scale));
                const int oy = static_cast<int>(std::lround(offset.y * scale));
                for (int y = 0; y < line.height; ++y) {
                    const int ty = oy + y;
                    if (ty < 0 || ty >= h) continue;
                    for (int x = 0; x < line.width; ++x) {
                        const int tx = ox + x;
                        if (tx < 0 || tx >= w) continue;
                        const uint8_t* src = line.pixel(x, y);
                        uint8_t* dst = image.pixel(tx, ty);
                        if (src[3] > dst[3]) std::copy(src, src + 4, dst);
                    }
                }
            }
            mTexture = renderer.createTexture(image, mText);
        }
    }
    if (mTexture) drawTexture(pass, transform, *mTexture);
}

}  // namespace engine
