#pragma once

#include <memory>
#include <string>

#include "engine/Image.h"

namespace engine {

// Turns one line of UTF-8 text into pixels in a named system font: white glyphs whose alpha is
// their coverage, so that a label's colour tints them. Sizes are in design units.
class TextRenderer {
public:
    virtual ~TextRenderer() = default;

    virtual float measureWidth(const std::string& fontName, float fontSize, const std::string& text) = 0;
    // The distance from one line to the next.
    virtual float lineHeight(const std::string& fontName, float fontSize) = 0;
    // An image lineHeight high and about measureWidth wide; empty for an empty text.
    virtual Image renderLine(const std::string& fontName, float fontSize, const std::string& text) = 0;

    // The process-wide text renderer. A fixed-width one (no fonts needed) serves until another is
    // installed; the platform backends install the real one.
    static TextRenderer& current();
    static void install(std::unique_ptr<TextRenderer> renderer);
};

}  // namespace engine
