/*
 * Takes over a raw SDL texture handle and holds the renderer's token weakly, so that a texture
 * never prolongs it.
 */
#include "engine/sdl/SdlTexture.h"

#include <SDL.h>

namespace engine {

SdlTexture::SdlTexture(SDL_Texture* texture, int width, int height, std::string name, std::weak_ptr<void> owner)
    : Texture(width, height, std::move(name)), mTexture(texture), mOwner(std::move(owner)) {}

SdlTexture::~SdlTexture() {
    if (mTexture != nullptr && !mOwner.expired()) SDL_DestroyTexture(mTexture);
}

}  // namespace engine
