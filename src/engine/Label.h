#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Texture.h"

namespace engine {

class Renderer;

enum class TextHAlign { Left, Center, Right };
enum class TextVAlign { Top, Center, Bottom };

// A text in a system font, drawn in the label's colour. Without an area it is as large as its
// lines; with an area (a width, and optionally a height) its lines wrap to the width and are
// aligned inside the area, and what does not fit in the height is cut off. A label told to shrink
// to fit its area first lowers its font size step by step, down to a minimum, until the wrapped
// lines fit the height; only text that is still too tall at the minimum is cut. Anchor at the
// centre.
class Label : public Node {
public:
    Label(std::string text, std::string fontName, float fontSize);
    static std::shared_ptr<Label> create(const std::string& text, const std::string& fontName, float fontSize,
                                         const Size& area = {}, TextHAlign hAlign = TextHAlign::Center,
                                         TextVAlign vAlign = TextVAlign::Top);
    const char* typeName() const override { return "Label"; }

    const std::string& getString() const { return mText; }
    void setString(const std::string& text);
    const std::string& getFontName() const { return mFontName; }
    // The size the lines are laid out and drawn at: the size given, unless shrinking lowered it.
    float getFontSize() const { return mShownFontSize; }
    float getRequestedFontSize() const { return mFontSize; }
    void setFontSize(float size);
    // Off by default. The minimum only applies while shrinking; a size given below it is kept.
    static constexpr float DEFAULT_MINIMUM_SHRINK_SIZE = 12.0f;
    void setShrinkToFit(bool shrink, float minimumSize = DEFAULT_MINIMUM_SHRINK_SIZE);
    bool isShrinkToFit() const { return mShrinkToFit; }
    // A zero width means no wrapping; a zero height means as high as the lines.
    const Size& getArea() const { return mArea; }
    void setArea(const Size& area);
    TextHAlign getHorizontalAlignment() const { return mHAlign; }
    TextVAlign getVerticalAlignment() const { return mVAlign; }
    void setHorizontalAlignment(TextHAlign align);
    void setVerticalAlignment(TextVAlign align);

    // The lines as laid out, and where each one starts inside the label (x from the left edge,
    // y of its top from the top edge).
    const std::vector<std::string>& getLines() const { return mLines; }
    Vec2 getLineOffset(size_t index) const;

    void draw(RenderPass& pass, const Mat4& transform) override;

private:
    void layOut();
    // Wraps the text at one size into mLines and mLineWidths; returns the height of the lines.
    float wrapAt(float fontSize);

    std::string mText;
    std::string mFontName;
    float mFontSize;
    float mShownFontSize;
    bool mShrinkToFit = false;
    float mMinimumShrinkSize = DEFAULT_MINIMUM_SHRINK_SIZE;
    Size mArea;
    TextHAlign mHAlign = TextHAlign::Center;
    TextVAlign mVAlign = TextVAlign::Top;
    std::vector<std::string> mLines;
    std::vector<float> mLineWidths;
    float mLineHeight = 0.0f;
    // The text renderer's pixel scale the lines were measured at.
    float mLayoutScale = 1.0f;
    std::shared_ptr<Texture> mTexture;
    const Renderer* mTextureOwner = nullptr;
    bool mTextureStale = true;
};

}  // namespace engine
