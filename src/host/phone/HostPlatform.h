#pragma once

#include <optional>
#include <string>
#include <vector>

// The services the engine asks of the phone's host application (its GamePlatform class): the
// packaged assets, the text engine, sounds and the end of the game. On the phone JniPlatform
// calls the Java methods; tests use their own. A service the host lacks answers with nothing.
class HostPlatform {
public:
    virtual ~HostPlatform() = default;

    // The bytes of an asset packaged with the application ("res/..."), or nothing when missing.
    virtual std::optional<std::string> readAsset(const std::string& path) = 0;

    // A text laid out by the host (wrapped to the width, 0 = as wide as the text; 0 height = as
    // tall as the text) and drawn white on transparent. Sizes in device pixels; alignment 0
    // left/top, 1 centre, 2 right/bottom.
    struct TextImage {
        int width = 0;
        int height = 0;
        std::vector<uint32_t> argb;  // width x height pixels, rows from the top, not premultiplied
    };
    virtual std::optional<TextImage> renderText(const std::string& text, const std::string& font, float size,
                                                int width, int height, int hAlign, int vAlign) = 0;

    virtual void preloadEffect(const std::string& path) = 0;
    // The host's id of the sound, or -1 when nothing plays.
    virtual int playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) = 0;
    virtual void stopEffect(int id) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;

    // The game has ended its main loop: the host finishes its activity.
    virtual void finishGame() = 0;
};
