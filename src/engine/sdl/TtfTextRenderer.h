#pragma once

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/TextRenderer.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

// Text through SDL2_ttf in the system font found by name (FontResolver); characters that font
// lacks come from a font covering Korean and Japanese, on the same baseline.
class TtfTextRenderer : public TextRenderer {
public:
    TtfTextRenderer();
    ~TtfTextRenderer() override;

    float measureWidth(const std::string& fontName, float fontSize, const std::string& text) override;
    float lineHeight(const std::string& fontName, float fontSize) override;
    Image renderLine(const std::string& fontName, float fontSize, const std::string& text) override;

    // Whether the primary font of the name has a glyph for the character (for tests and checks).
    bool primaryHasGlyph(const std::string& fontName, float fontSize, char32_t codepoint);
    // The characters of a text that neither the named font nor any fallback can draw, in the
    // order they first appear (control characters such as line breaks are not drawn).
    std::u32string missingGlyphs(const std::string& fontName, float fontSize, const std::string& text);

private:
    struct Run {
        TTF_Font* font;
        std::string text;
    };
    TTF_Font* open(const std::string& path, int index, int size);
    TTF_Font* primary(const std::string& fontName, int size);
    std::vector<TTF_Font*> fallbacks(int size);
    std::vector<Run> splitRuns(const std::string& fontName, int size, const std::string& text);

    bool mReady = false;
    std::map<std::tuple<std::string, int, int>, TTF_Font*> mFonts;
};

}  // namespace engine
