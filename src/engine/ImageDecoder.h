#pragma once

#include <string_view>

#include "engine/Image.h"

namespace engine {

// Picture files (PNG, JPEG) from their bytes to pixels, without any platform library, so that the
// phone, which has the bytes of its packaged assets but no SDL2_image, decodes as the desktop does.
class ImageDecoder {
public:
    ImageDecoder() = delete;

    // The pixels, or an empty image when the bytes are not a picture this decoder reads.
    static Image decode(std::string_view bytes);
};

}  // namespace engine
