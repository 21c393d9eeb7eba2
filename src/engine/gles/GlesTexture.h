#pragma once

#include <GLES2/gl2.h>

#include <memory>
#include <string>

#include "engine/Image.h"
#include "engine/Texture.h"

namespace engine {

class GlesContextState;

// A texture of the GLES2 renderer. It keeps its pixels, because a lost context takes every GL
// texture with it: the renderer uploads them again on the next use in a new context. The GL name
// is made on the first draw and given back to the renderer when the texture goes (the renderer may
// still have a draw queued with it).
class GlesTexture : public Texture {
public:
    GlesTexture(Image pixels, std::string name, std::weak_ptr<GlesContextState> owner);
    ~GlesTexture() override;

    const Image& pixels() const { return mPixels; }
    bool belongsTo(const std::shared_ptr<GlesContextState>& owner) const;
    // The GL texture in the owner's current context, uploaded first when there is none yet.
    GLuint glName(GlesContextState& owner) const;

private:
    Image mPixels;
    std::weak_ptr<GlesContextState> mOwner;
    mutable GLuint mName = 0;
    mutable unsigned mGeneration = 0;  // the context generation mName belongs to
};

}  // namespace engine
