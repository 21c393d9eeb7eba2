#pragma once

#include <memory>
#include <string>

#include "engine/Image.h"

namespace engine {

// Turns one line of UTF-8 text into pixels in a named system font: white glyphs whose alpha is
// their coverage, so that a label's colour tints them. Sizes and measures are in design units;
// the pixels are drawn at pixelScale() pixels per design unit.
class TextRenderer {
public:
    virtual ~TextRenderer() = default;

    virtual float measureWidth(const std::string& fontName, float fontSize, const std::string& text) = 0;
    // The distance from one line to the next.
    virtual float lineHeight(const std::string& fontName, float fontSize) = 0;
    // An image lineHeight x pixelScale high and about measureWidth x pixelScale wide; empty for an
    // empty text.
    virtual Image renderLine(const std::string& fontName, float fontSize, const std::string& text) = 0;
    // Pixels per design unit of renderLine's images: 1 for a renderer that draws at design size
    // and leaves the stretching to the view; the surface's own scale for one that draws at the
    // size the text is shown, so that it stays sharp.
    virtual float pixelScale() const { return 1.0f; }

    // The process-wide text renderer. A fixed-width one (no fonts needed) serves until another is
    // installed; the platform backends install the real one.
    static TextRenderer& current();
    static void install(std::unique_ptr<TextRenderer> renderer);
};

}  // namespace engine
