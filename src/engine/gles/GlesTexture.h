#pragma once

#include <GLES2/gl2.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Image.h"
#include "engine/Texture.h"
#include "engine/TextureAtlas.h"

namespace engine {

class GlesContextState;

// A texture of the GLES2 renderer: a place on a page of the renderer's atlas, or, for a picture
// larger than a page, a GL texture of its own. It is uploaded on its first draw (so that the
// pressed and disabled pictures of buttons cost no upload until shown). A lost context takes every
// GL texture with it, so the pixels must be there again for the next draw in a new context: a
// texture made with a way to reload them (a picture file) drops its pixels once uploaded and
// reloads them then; one without (a label's text) keeps them.
// Its GL name and its place go back to the owner when it goes (the renderer may still have a
// draw queued with them).
class GlesTexture : public Texture {
public:
    using Reload = std::function<Image()>;
    GlesTexture(Image pixels, std::string name, const std::shared_ptr<GlesContextState>& owner, Reload reload = {});
    ~GlesTexture() override;

    // Every pixel has full alpha: drawn untinted at full opacity, it needs no blending.
    bool opaque() const { return mOpaque; }
    bool belongsTo(const std::shared_ptr<GlesContextState>& owner) const;
    // The GL texture it is drawn from in the owner's current context (its atlas page, or its
    // own), uploaded first when that context has not got it yet.
    GLuint glName(GlesContextState& owner) const;
    // A region of the picture as a region of the GL texture it is drawn from.
    TextureRegion glRegion(const TextureRegion& region) const;
    // Where it is in the atlas; none for a texture of its own.
    const std::optional<TextureAtlas::Placement>& placement() const { return mPlacement; }
    // Whether the pixels are kept in memory beside the GL texture.
    bool keepsPixels() const { return !mPixels.empty(); }

private:
    void upload(GlesContextState& owner) const;

    mutable Image mPixels;
    Reload mReload;
    bool mOpaque = false;
    std::optional<TextureAtlas::Placement> mPlacement;
    std::weak_ptr<GlesContextState> mOwner;
    mutable GLuint mName = 0;          // a texture of its own
    mutable unsigned mGeneration = 0;  // the context generation whose GL texture holds the pixels
    int mPageSize = 0;
};

}  // namespace engine
