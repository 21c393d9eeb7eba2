/*
 * Answers width, height and pixel requests for a line from one cached picture of it. Public calls
 * turn a design size into device pixels with pixelScale and go through line, which asks the host
 * only on a miss. Measures divide the picture's size by the same scale, while renderLine hands out
 * the device pixels themselves. The cache and its use counters share their keys, so entries are
 * added to and erased from both.
 */
#include "host/phone/HostTextRenderer.h"

#include <algorithm>
#include <cmath>

#include "host/phone/HostPlatform.h"

namespace {

// A line of Latin capitals and descenders: its height is the font's line height.
const char* const LINE_HEIGHT_PROBE = "Ag";

// Repacks each 0xAARRGGBB value into bytes in R, G, B, A order: 0x80FF4020 becomes FF 40 20 80. A
// picture whose pixel count does not match its size gives an empty image.
engine::Image toImage(const HostPlatform::TextImage& text) {
    if (text.width <= 0 || text.height <= 0) return {};
    if (text.argb.size() != static_cast<size_t>(text.width) * static_cast<size_t>(text.height)) return {};
    engine::Image image(text.width, text.height);
    for (size_t i = 0; i < text.argb.size(); ++i) {
        const uint32_t p = text.argb[i];
        uint8_t* out = &image.rgba[i * 4];
        out[0] = static_cast<uint8_t>(p >> 16);
        out[1] = static_cast<uint8_t>(p >> 8);
        out[2] = static_cast<uint8_t>(p);
        out[3] = static_cast<uint8_t>(p >> 24);
    }
    return image;
}

}  // namespace

HostTextRenderer::HostTextRenderer(HostPlatform& platform, ScaleSource scale)
    : mPlatform(platform), mScale(std::move(scale)) {}

float HostTextRenderer::pixelScale() const {
    if (!mScale) return 1.0f;
    const float scale = mScale();
    return std::isfinite(scale) && scale > 0.0f ? scale : 1.0f;
}

// The reference points into the cache and holds until a later call evicts the entry. renderLine
// keeps one across its probe request: that line has just got the newest use number, so dropping
// the older half cannot remove it.
const engine::Image& HostTextRenderer::line(const std::string& fontName, float pixelSize, const std::string& text) {
    Key key{fontName, pixelSize, text};
    auto it = mLines.find(key);
    if (it == mLines.end()) {
        if (mLines.size() >= MAX_KEPT_LINES) {
            // Forget the half used longest ago.
            std::vector<std::pair<uint64_t, Key>> byUse;
            byUse.reserve(mLastUse.size());
            for (const auto& [k, use] : mLastUse) byUse.emplace_back(use, k);
            std::sort(byUse.begin(), byUse.end());
            // At 512 kept lines this erases the 256 with the lowest use numbers, leaving room for
            // many misses before the next sort.
            for (size_t i = 0; i < byUse.size() / 2; ++i) {
                mLines.erase(byUse[i].second);
                mLastUse.erase(byUse[i].second);
            }
        }
        // A failed drawing is kept as an empty image too, so the host is not asked again for that
        // line while the entry lasts.
        engine::Image image;
        if (!text.empty()) {
            // One line, as wide and as high as it is: the label lays its lines out itself.
            if (auto drawn = mPlatform.renderText(text, fontName, pixelSize, 0, 0, 0, 0)) image = toImage(*drawn);
        }
        it = mLines.emplace(key, std::move(image)).first;
    }
    mLastUse[key] = ++mUseCounter;
    return it->second;
}

float HostTextRenderer::measureWidth(const std::string& fontName, float fontSize, const std::string& text) {
    if (text.empty()) return 0.0f;
    const float scale = pixelScale();
    // At scale 2, size 20 is drawn at 40 pixels, and a picture 90 pixels wide measures 45 units.
    return static_cast<float>(line(fontName, fontSize * scale, text).width) / scale;
}

float HostTextRenderer::lineHeight(const std::string& fontName, float fontSize) {
    const float scale = pixelScale();
    const engine::Image& probe = line(fontName, fontSize * scale, LINE_HEIGHT_PROBE);
    // A host without a text engine draws nothing; the size keeps the layout sensible.
    return probe.empty() ? fontSize : static_cast<float>(probe.height) / scale;
}

engine::Image HostTextRenderer::renderLine(const std::string& fontName, float fontSize, const std::string& text) {
    if (text.empty()) return {};
    const float pixelSize = fontSize * pixelScale();
    const engine::Image& image = line(fontName, pixelSize, text);
    if (image.empty()) return {};
    // The engine's lines are lineHeight high, whatever the characters of this one reach.
    const engine::Image& probe = line(fontName, pixelSize, LINE_HEIGHT_PROBE);
    const int height = probe.empty() ? static_cast<int>(std::lround(pixelSize)) : probe.height;
    if (height <= 0 || height == image.height) return image;
    engine::Image fitted(image.width, height);
    // Both images have the same width, so the shared rows are one block from the top. With a probe
    // 40 high, a 36-row line is followed by 4 rows the new image came with, and a 44-row line
    // loses its bottom 4.
    const int rows = std::min(height, image.height);
    std::copy_n(image.rgba.begin(), static_cast<size_t>(rows) * image.width * 4, fitted.rgba.begin());
    return fitted;
}
