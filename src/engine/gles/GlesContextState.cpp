/*
 * Makes atlas page textures on demand and carries out deferred deletions. startGeneration forgets
 * the page names, so pageTexture makes each page again when next asked, and drops the released
 * names. Released places stay queued, as they belong to the atlas and not to a GL context.
 */
#include "engine/gles/GlesContextState.h"

namespace engine {

void GlesContextState::startGeneration() {
    ++mGeneration;
    mReleased.clear();
    mPageNames.clear();
}

GLuint GlesContextState::pageTexture(int page) {
    if (page < 0) return 0;
    const auto index = static_cast<size_t>(page);
    // Pages may come in any order: asking for page 3 first gives four entries, with the first
    // three at 0 until used.
    if (index >= mPageNames.size()) mPageNames.resize(index + 1, 0);
    if (mPageNames[index] != 0) return mPageNames[index];
    GLuint name = 0;
    glGenTextures(1, &name);
    // Making a page leaves it bound in place of the texture bound before.
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    const int size = mAtlas.pageSize();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    mPageNames[index] = name;
    return name;
}

void GlesContextState::deleteReleased() {
    if (!mReleased.empty()) {
        glDeleteTextures(static_cast<GLsizei>(mReleased.size()), mReleased.data());
        mReleased.clear();
    }
    for (const auto& placement : mReleasedPlaces) mAtlas.remove(placement);
    mReleasedPlaces.clear();
}

void GlesContextState::deleteAll() {
    deleteReleased();
    for (GLuint name : mPageNames) {
        if (name != 0) glDeleteTextures(1, &name);
    }
    mPageNames.clear();
}

}  // namespace engine
