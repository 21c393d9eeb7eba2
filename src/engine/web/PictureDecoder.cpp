// The browser build's picture decoder: the browser decodes every picture of the assets while they
// are preloaded (web/pre.js), and decode() reads a picture's pixels back through a canvas.
// Pictures outside the preloaded assets are not decoded.
#include "engine/sdl/PictureDecoder.h"

#include <cstdlib>
#include <cstring>

#include "engine/web/BrowserCalls.h"

namespace engine {

Image PictureDecoder::decode(const std::string& path) {
    int width = 0, height = 0;
    uint8_t* pixels = vorda_web_decode_picture(path.c_str(), &width, &height);
    if (pixels == nullptr) return {};
    Image image;
    if (width > 0 && height > 0) {
        image = Image(width, height);
        std::memcpy(image.rgba.data(), pixels, image.rgba.size());
    }
    std::free(pixels);
    return image;
}

bool PictureDecoder::writePng(const Image&, const std::string& path, std::string* error) {
    // The page keeps screenshots as data URLs instead (see WebLauncher).
    if (error != nullptr) *error = "the browser build writes no picture files (" + path + ")";
    return false;
}

}  // namespace engine
