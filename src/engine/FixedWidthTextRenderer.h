#pragma once

#include "engine/TextRenderer.h"

namespace engine {

// Text without fonts, for tests: every character is half the font size wide (a space too) and a
// line is 1.25 font sizes high; glyphs are drawn as solid boxes, spaces as nothing.
class FixedWidthTextRenderer : public TextRenderer {
public:
    float measureWidth(const std::string& fontName, float fontSize, const std::string& text) override;
    float lineHeight(const std::string& fontName, float fontSize) override;
    Image renderLine(const std::string& fontName, float fontSize, const std::string& text) override;
};

}  // namespace engine
