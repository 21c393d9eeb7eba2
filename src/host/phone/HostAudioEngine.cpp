/*
 * Resolves effect names to full paths and passes playback on to the platform; a name without a
 * path goes no further.
 */
#include "host/phone/HostAudioEngine.h"

#include <algorithm>

#include "engine/FileSystem.h"
#include "host/phone/HostPlatform.h"

HostAudioEngine::HostAudioEngine(HostPlatform& platform) : mPlatform(platform) {}

void HostAudioEngine::preloadEffect(const std::string& file) {
    const std::string path = engine::FileSystem::current().fullPathForFilename(file);
    if (!path.empty()) mPlatform.preloadEffect(path);
}

int HostAudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    const std::string path = engine::FileSystem::current().fullPathForFilename(file);
    // The id for "not playing"; stopEffect ignores negative ids, so callers may pass it back.
    if (path.empty()) return -1;
    // A pan of 1.5 becomes 1 and a gain of -0.2 becomes 0, while pitch passes unchanged.
    return mPlatform.playEffect(path, loop, pitch, std::clamp(pan, -1.0f, 1.0f), std::clamp(gain, 0.0f, 1.0f));
}

void HostAudioEngine::stopEffect(int id) {
    if (id >= 0) mPlatform.stopEffect(id);
}

// Starts nothing, whatever the file; pause and resume still reach the platform.
void HostAudioEngine::playBackgroundMusic(const std::string&, bool) {}

void HostAudioEngine::pauseBackgroundMusic() { mPlatform.pauseMusic(); }

void HostAudioEngine::resumeBackgroundMusic() { mPlatform.resumeMusic(); }
