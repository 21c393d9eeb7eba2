#pragma once

#include <map>
#include <string>
#include <tuple>

#include "engine/TextRenderer.h"

class HostPlatform;

// Text drawn by the host's text engine (HostPlatform::renderText), one line at a time, white on
// transparent as the engine's labels expect. The sizes the engine asks for are design units and
// go to the host unchanged; the label's texture is then stretched with the view like every picture.
//
// A measurement costs a round trip to the host with the drawn line, so every line drawn is kept
// (a few hundred at most, then the oldest go) and serves its width, its height and its pixels.
class HostTextRenderer : public engine::TextRenderer {
public:
    // The platform must outlive the renderer.
    explicit HostTextRenderer(HostPlatform& platform);

    float measureWidth(const std::string& fontName, float fontSize, const std::string& text) override;
    float lineHeight(const std::string& fontName, float fontSize) override;
    engine::Image renderLine(const std::string& fontName, float fontSize, const std::string& text) override;

    static constexpr size_t MAX_KEPT_LINES = 512;

private:
    using Key = std::tuple<std::string, float, std::string>;
    const engine::Image& line(const std::string& fontName, float fontSize, const std::string& text);

    HostPlatform& mPlatform;
    std::map<Key, engine::Image> mLines;
    std::map<Key, uint64_t> mLastUse;
    uint64_t mUseCounter = 0;
};
