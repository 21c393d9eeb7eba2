#pragma once

#include <functional>
#include <map>
#include <string>
#include <tuple>

#include "engine/TextRenderer.h"

class HostPlatform;

// Text drawn by the host's text engine (HostPlatform::renderText), one line at a time, white on
// transparent as the engine's labels expect. The host's sizes are device pixels: a line is asked
// for at the engine's size (design units) times the surface's pixels per design unit, and the
// label draws those pixels at that scale, so text is as sharp as the screen. Measures go back to
// the engine in design units (the host's pixels divided by the scale).
//
// A measurement costs a round trip to the host with the drawn line, so every line drawn is kept
// (a few hundred at most, then the oldest go) and serves its width, its height and its pixels.
class HostTextRenderer : public engine::TextRenderer {
public:
    // Device pixels per design unit, asked whenever a line is measured or drawn.
    using ScaleSource = std::function<float()>;

    // The platform must outlive the renderer. Without a scale source lines are drawn at design size.
    explicit HostTextRenderer(HostPlatform& platform, ScaleSource scale = {});

    float measureWidth(const std::string& fontName, float fontSize, const std::string& text) override;
    float lineHeight(const std::string& fontName, float fontSize) override;
    engine::Image renderLine(const std::string& fontName, float fontSize, const std::string& text) override;
    // The source's scale; 1 when there is none, or it is not a positive number.
    float pixelScale() const override;

    static constexpr size_t MAX_KEPT_LINES = 512;

private:
    // Keyed and asked for by the size in device pixels.
    using Key = std::tuple<std::string, float, std::string>;
    const engine::Image& line(const std::string& fontName, float pixelSize, const std::string& text);

    HostPlatform& mPlatform;
    ScaleSource mScale;
    std::map<Key, engine::Image> mLines;
    std::map<Key, uint64_t> mLastUse;
    uint64_t mUseCounter = 0;
};
