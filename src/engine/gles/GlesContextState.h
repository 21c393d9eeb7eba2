#pragma once

#include <GLES2/gl2.h>

#include <vector>

#include "engine/TextureAtlas.h"

namespace engine {

// What the GLES2 renderer shares with its textures: which context generation is current (each
// re-creation after a lost context starts a new one), the atlas whose pages hold most textures,
// and what goes once the queued draws that may still use it have run: texture names to delete and
// places of the atlas to free (a place freed at once could be filled with another picture before a
// queued draw of the old one).
class GlesContextState {
public:
    explicit GlesContextState(int pageSize) : mAtlas(pageSize) {}

    unsigned generation() const { return mGeneration; }
    // After a lost context: names of the old one are not deleted, they are gone with it.
    void startGeneration();

    TextureAtlas& atlas() { return mAtlas; }
    // The GL texture of an atlas page in the current context, made (with undefined texels) on
    // first use.
    GLuint pageTexture(int page);

    void release(GLuint name, unsigned generation) {
        if (name != 0 && generation == mGeneration) mReleased.push_back(name);
    }
    void release(const TextureAtlas::Placement& placement) { mReleasedPlaces.push_back(placement); }
    // Runs what release() deferred; called once the queued draws have been issued.
    void deleteReleased();
    // Deletes the pages' textures too, when the renderer goes.
    void deleteAll();

private:
    unsigned mGeneration = 1;
    TextureAtlas mAtlas;
    std::vector<GLuint> mPageNames;  // per page; 0 until made in the current generation
    std::vector<GLuint> mReleased;
    std::vector<TextureAtlas::Placement> mReleasedPlaces;
};

}  // namespace engine
