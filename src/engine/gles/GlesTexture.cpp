/*
 * Holds a picture's pixels until its first draw, then uploads them to a reserved place on an atlas
 * page or to a GL texture of its own. The constructor picks the place once, and it is kept across
 * contexts. glName compares generations and uploads when they differ, so it has to be called with
 * the context current before anything is drawn from the texture it returns.
 */
#include "engine/gles/GlesTexture.h"

#include "engine/gles/GlesContextState.h"

namespace engine {

namespace {
void setSampling() {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}
}  // namespace

GlesTexture::GlesTexture(Image pixels, std::string name, const std::shared_ptr<GlesContextState>& owner,
                         Reload reload)
    : Texture(pixels.width, pixels.height, std::move(name)),
      mPixels(std::move(pixels)),
      mReload(std::move(reload)),
      mOwner(owner) {
    // An empty image counts as not opaque. Otherwise the scan reads every fourth byte, the alpha,
    // and stops at the first that is not 255.
    mOpaque = !mPixels.empty();
    for (size_t i = 3; mOpaque && i < mPixels.rgba.size(); i += 4) mOpaque = mPixels.rgba[i] == 255;
    if (!owner || mPixels.empty()) return;
    mPageSize = owner->atlas().pageSize();
    mPlacement = owner->atlas().place(mPixels.width, mPixels.height);
}

GlesTexture::~GlesTexture() {
    auto owner = mOwner.lock();
    // The owner is held weakly and may go first; there is then nothing to give back.
    if (!owner) return;
    owner->release(mName, mGeneration);
    if (mPlacement) owner->release(*mPlacement);
}

bool GlesTexture::belongsTo(const std::shared_ptr<GlesContextState>& owner) const {
    return !mOwner.expired() && mOwner.lock() == owner;
}

void GlesTexture::upload(GlesContextState& owner) const {
    Image reloaded;
    const Image* pixels = &mPixels;
    if (mPixels.empty()) {
        // A picture that went missing since is drawn transparent rather than from stale texels.
        if (mReload) reloaded = mReload();
        // The size must match the one fixed at construction, because the atlas place was reserved
        // for it.
        if (reloaded.width != width() || reloaded.height != height()) reloaded = Image(width(), height());
        pixels = &reloaded;
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    if (mPlacement) {
        const Image bordered = TextureAtlas::withBorder(*pixels);
        glBindTexture(GL_TEXTURE_2D, owner.pageTexture(mPlacement->page));
        // rect marks the picture without its border, so the bordered copy starts BORDER texels
        // before it on both axes.
        glTexSubImage2D(GL_TEXTURE_2D, 0, mPlacement->rect.x - TextureAtlas::BORDER,
                        mPlacement->rect.y - TextureAtlas::BORDER, bordered.width, bordered.height, GL_RGBA,
                        GL_UNSIGNED_BYTE, bordered.rgba.data());
    } else {
        glGenTextures(1, &mName);
        glBindTexture(GL_TEXTURE_2D, mName);
        setSampling();
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, pixels->width, pixels->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     pixels->rgba.data());
    }
    mGeneration = owner.generation();
    if (mReload) mPixels = Image();
}

GLuint GlesTexture::glName(GlesContextState& owner) const {
    if (mGeneration != owner.generation()) {
        mName = 0;  // a name of a lost context is gone with it (or none was made yet)
        upload(owner);
    }
    return mPlacement ? owner.pageTexture(mPlacement->page) : mName;
}

// Needs neither an upload nor the owner, since the page size and the place were stored at
// construction.
TextureRegion GlesTexture::glRegion(const TextureRegion& region) const {
    return mPlacement ? TextureAtlas::pageRegion(mPageSize, *mPlacement, region) : region;
}

}  // namespace engine
