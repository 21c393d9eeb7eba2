/*
 * Resolves sound file names to full paths through the current file system and passes the requests
 * on to the page's audio functions; a name that resolves to an empty path does not reach the page.
 */
#include "engine/web/WebAudioEngine.h"

#include "engine/FileSystem.h"
#include "engine/web/BrowserCalls.h"

namespace engine {

void WebAudioEngine::preloadEffect(const std::string& file) {
    const std::string path = FileSystem::current().fullPathForFilename(file);
    if (!path.empty()) vorda_web_audio_preload(path.c_str());
}

int WebAudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    const std::string path = FileSystem::current().fullPathForFilename(file);
    // No sound was started; stopEffect ignores this id.
    if (path.empty()) return -1;
    return vorda_web_audio_play(path.c_str(), loop ? 1 : 0, pitch, pan, gain);
}

void WebAudioEngine::stopEffect(int id) {
    // Ids of zero and below are dropped, so a caller can pass on a failed playEffect's result
    // unchecked.
    if (id > 0) vorda_web_audio_stop(id);
}

void WebAudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    const std::string path = FileSystem::current().fullPathForFilename(file);
    if (!path.empty()) vorda_web_audio_music(path.c_str(), loop ? 1 : 0);
}

void WebAudioEngine::pauseBackgroundMusic() { vorda_web_audio_pause(); }

void WebAudioEngine::resumeBackgroundMusic() { vorda_web_audio_resume(); }

}  // namespace engine
