/*
 * Keeps the process-wide text renderer and supplies the default one, which works out sizes and
 * pixels from the font size and the decoded characters alone. The font name has no effect on the
 * result. Drawing takes its image size from the same measuring methods that layout calls, rounded
 * up to whole pixels.
 */
#include "engine/FixedWidthTextRenderer.h"

#include <cmath>

#include "engine/Utf8.h"

namespace engine {

namespace {
std::unique_ptr<TextRenderer>& installed() {
    // Never destroyed, like the scene runner (SceneRunner::current): at exit the service stays
    // installed, and nothing of it runs during static destruction.
    static auto* const instance = new std::unique_ptr<TextRenderer>();
    return *instance;
}
}  // namespace

TextRenderer& TextRenderer::current() {
    auto& instance = installed();
    // Also refills the holder after install was given null, so a caller gets a renderer either
    // way.
    if (!instance) instance = std::make_unique<FixedWidthTextRenderer>();
    return *instance;
}

// The previous renderer is destroyed here, so a reference obtained from current() must not be used
// afterwards.
void TextRenderer::install(std::unique_ptr<TextRenderer> renderer) { installed() = std::move(renderer); }

float FixedWidthTextRenderer::measureWidth(const std::string&, float fontSize, const std::string& text) {
    return static_cast<float>(Utf8::decode(text).size()) * fontSize * 0.5f;
}

float FixedWidthTextRenderer::lineHeight(const std::string&, float fontSize) { return fontSize * 1.25f; }

Image FixedWidthTextRenderer::renderLine(const std::string& fontName, float fontSize, const std::string& text) {
    const std::u32string codepoints = Utf8::decode(text);
    const int w = static_cast<int>(std::ceil(measureWidth(fontName, fontSize, text)));
    const int h = static_cast<int>(std::ceil(lineHeight(fontName, fontSize)));
    if (w <= 0 || h <= 0) return {};
    Image image(w, h);
    const float glyph = fontSize * 0.5f;
    for (size_t i = 0; i < codepoints.size(); ++i) {
        if (codepoints[i] == U' ') continue;
        // Leaves a pixel free on each side: at size 20 the second character fills x 11 to 18.
        const int x0 = static_cast<int>(i * glyph) + 1;
        const int x1 = static_cast<int>((i + 1) * glyph) - 1;
        for (int y = h / 5; y < h - h / 5; ++y) {
            for (int x = x0; x < x1 && x < w; ++x) {
                uint8_t* p = image.pixel(x, y);
                p[0] = p[1] = p[2] = p[3] = 255;
            }
        }
    }
    return image;
}

}  // namespace engine
