#include "engine/gles/GlesTexture.h"

#include "engine/gles/GlesContextState.h"

namespace engine {

GlesTexture::GlesTexture(Image pixels, std::string name, std::weak_ptr<GlesContextState> owner)
    : Texture(pixels.width, pixels.height, std::move(name)), mPixels(std::move(pixels)), mOwner(std::move(owner)) {}

GlesTexture::~GlesTexture() {
    if (auto owner = mOwner.lock()) owner->release(mName, mGeneration);
}

bool GlesTexture::belongsTo(const std::shared_ptr<GlesContextState>& owner) const {
    return !mOwner.expired() && mOwner.lock() == owner;
}

GLuint GlesTexture::glName(GlesContextState& owner) const {
    if (mName != 0 && mGeneration == owner.generation()) return mName;
    mName = 0;
    mGeneration = owner.generation();
    glGenTextures(1, &mName);
    glBindTexture(GL_TEXTURE_2D, mName);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, mPixels.width, mPixels.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 mPixels.rgba.data());
    return mName;
}

}  // namespace engine
