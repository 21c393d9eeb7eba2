/*
 * Measures and draws single lines of text through the page's vorda_web_* calls. Each method rounds
 * the font size with pixelSize before it asks, so a measured width belongs to the size that is
 * later drawn. Widths and line heights are kept under that rounded size, while a drawn line is
 * fetched again on every call.
 */
#include "engine/web/WebTextRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/web/BrowserCalls.h"

namespace engine {

namespace {
// Whole pixels, as the desktop's font renderer uses them, so both lay texts out alike.
int pixelSize(float fontSize) { return std::max(1, static_cast<int>(std::lround(fontSize))); }
constexpr size_t MAX_CACHED_WIDTHS = 4096;
}  // namespace

float WebTextRenderer::measureWidth(const std::string& fontName, float fontSize, const std::string& text) {
    if (text.empty()) return 0.0f;
    const int size = pixelSize(fontSize);
    // Sizes 15.6 and 16.2 both round to 16 and share one entry.
    std::string key = std::to_string(size) + '\n' + fontName + '\n' + text;
    auto it = mWidths.find(key);
    if (it != mWidths.end()) return it->second;
    const float width = vorda_web_text_width(fontName.c_str(), static_cast<float>(size), text.c_str());
    // A full cache is emptied as a whole; the new width is already in a local, so it survives the
    // clearing.
    if (mWidths.size() >= MAX_CACHED_WIDTHS) mWidths.clear();
    mWidths.emplace(std::move(key), width);
    return width;
}

float WebTextRenderer::lineHeight(const std::string& fontName, float fontSize) {
    const int size = pixelSize(fontSize);
    auto key = std::make_pair(fontName, size);
    auto it = mLineHeights.find(key);
    if (it != mLineHeights.end()) return it->second;
    const float height = vorda_web_line_height(fontName.c_str(), static_cast<float>(size));
    mLineHeights.emplace(std::move(key), height);
    return height;
}

Image WebTextRenderer::renderLine(const std::string& fontName, float fontSize, const std::string& text) {
    if (text.empty()) return {};
    int width = 0, height = 0;
    uint8_t* pixels = vorda_web_render_line(fontName.c_str(), static_cast<float>(pixelSize(fontSize)), text.c_str(),
                                            &width, &height);
    if (pixels == nullptr) return {};
    Image image;
    if (width > 0 && height > 0) {
        image = Image(width, height);
        std::memcpy(image.rgba.data(), pixels, image.rgba.size());
    }
    // The pixel buffer is ours to release, also when a zero width or height left the image empty.
    std::free(pixels);
    return image;
}

}  // namespace engine
