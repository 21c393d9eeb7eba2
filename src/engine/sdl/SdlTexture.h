#pragma once

#include <memory>
#include <string>

#include "engine/Texture.h"

struct SDL_Texture;

namespace engine {

// A texture living in an SDL renderer. It remembers whether its renderer is still alive, because
// SDL destroys a renderer's textures with it and a node may keep its texture longer.
class SdlTexture : public Texture {
public:
    SdlTexture(SDL_Texture* texture, int width, int height, std::string name, std::weak_ptr<void> owner);
    ~SdlTexture() override;

    SDL_Texture* handle() const { return mTexture; }
    bool belongsTo(const std::shared_ptr<void>& owner) const { return !mOwner.expired() && mOwner.lock() == owner; }

private:
    SDL_Texture* mTexture;
    std::weak_ptr<void> mOwner;
};

}  // namespace engine
