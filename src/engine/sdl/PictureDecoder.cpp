#include "engine/sdl/PictureDecoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstring>

namespace engine {

Image PictureDecoder::decode(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr) return {};
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) return {};
    Image image(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(image.pixel(0, y), static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

bool PictureDecoder::writePng(const Image& image, const std::string& path, std::string* error) {
    auto fail = [error](const std::string& message) {
        if (error != nullptr) *error = message;
        return false;
    };
    if (image.empty()) return fail("no picture to write");
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(image.rgba.data()), image.width, image.height, 32, image.width * 4,
        SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) return fail(SDL_GetError());
    const std::string temporary = path + ".tmp";
    const int written = IMG_SavePNG(surface, temporary.c_str());
    SDL_FreeSurface(surface);
    if (written != 0) {
        std::remove(temporary.c_str());
        return fail("cannot write " + path + ": " + IMG_GetError());
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return fail("cannot write " + path + ": " + std::strerror(errno));
    }
    return true;
}

}  // namespace engine
