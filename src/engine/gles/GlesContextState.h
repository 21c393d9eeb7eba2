#pragma once

#include <GLES2/gl2.h>

#include <vector>

namespace engine {

// What the GLES2 renderer shares with its textures: which context generation is current (each
// re-creation after a lost context starts a new one) and the texture names to delete once the
// queued draws that may use them have run.
class GlesContextState {
public:
    unsigned generation() const { return mGeneration; }
    void startGeneration() {
        ++mGeneration;
        mReleased.clear();  // names of a lost context are not deleted: they are gone with it
    }
    void release(GLuint name, unsigned generation) {
        if (name != 0 && generation == mGeneration) mReleased.push_back(name);
    }
    void deleteReleased() {
        if (mReleased.empty()) return;
        glDeleteTextures(static_cast<GLsizei>(mReleased.size()), mReleased.data());
        mReleased.clear();
    }

private:
    unsigned mGeneration = 1;
    std::vector<GLuint> mReleased;
};

}  // namespace engine
