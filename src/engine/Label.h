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
// aligned inside the area, and what does not fit in the height is cut off. Anchor at the centre.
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
    float getFontSize() const { return mFontSize; }
    void setFontSize(float size);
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

    std::string mText;
    std::string mFontName;
    float mFontSize;
    Size mArea;
    TextHAlign mHAlign = TextHAlign::Center;
    TextVAlign mVAlign = TextVAlign::Top;
    std::vector<std::string> mLines;
    std::vector<float> mLineWidths;
    float mLineHeight = 0.0f;
    std::shared_ptr<Texture> mTexture;
    const Renderer* mTextureOwner = nullptr;
    bool mTextureStale = true;
};

}  // namespace engine
