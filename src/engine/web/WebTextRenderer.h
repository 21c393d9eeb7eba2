#pragma once

#include <map>
#include <string>
#include <utility>

#include "engine/TextRenderer.h"

namespace engine {

// Text drawn by the browser's canvas text engine, with the browser's fonts (which cover Korean and
// Japanese): white glyphs on transparent pixels, as every text renderer gives them. Labels keep
// the result as their texture; widths are kept here, since word wrapping asks for them often.
class WebTextRenderer : public TextRenderer {
public:
    float measureWidth(const std::string& fontName, float fontSize, const std::string& text) override;
    float lineHeight(const std::string& fontName, float fontSize) override;
    Image renderLine(const std::string& fontName, float fontSize, const std::string& text) override;

private:
    std::map<std::pair<std::string, int>, float> mLineHeights;
    std::map<std::string, float> mWidths;  // by size, font and text
};

}  // namespace engine
