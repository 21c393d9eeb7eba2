#pragma once

#include <string>

#include "engine/Image.h"

namespace engine {

// Picture files to pixels and back, through SDL2_image (PNG, JPEG and the other formats it reads).
class PictureDecoder {
public:
    // The pixels of the file, or an empty image when it cannot be read or decoded.
    static Image decode(const std::string& path);
    // Writes the pixels as a PNG file. The file is written next to the target and renamed into
    // place, so a failed write leaves an existing file as it was.
    static bool writePng(const Image& image, const std::string& path, std::string* error = nullptr);
};

}  // namespace engine
