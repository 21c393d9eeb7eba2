#pragma once

#include <string>

#include "engine/Image.h"

struct SDL_Surface;

namespace engine {

// Picture files to pixels and back, through SDL2_image (PNG, JPEG and the other formats it reads).
class PictureDecoder {
public:
    // The pixels of the file, or an empty image when it cannot be read or decoded.
    static Image decode(const std::string& path);
    // Writes the pixels as a PNG file, through AtomicFile: a failed write leaves an existing file
    // as it was, and a path that is no regular file (a device, a FIFO) is refused.
    static bool writePng(const Image& image, const std::string& path, std::string* error = nullptr);
    // The same for the pixels of an SDL surface.
    static bool writePng(SDL_Surface* surface, const std::string& path, std::string* error = nullptr);
    // The surface as the bytes of a PNG file.
    static bool encodePng(SDL_Surface* surface, std::string& bytes, std::string* error = nullptr);
};

}  // namespace engine
