/*
 * Records audio calls in order instead of sounding them, and holds the process-wide slot for the
 * audio engine in use. AudioEngine::current() fills an empty slot with a silent engine, so callers
 * get one even before a backend installs its own.
 */
#include "engine/SilentAudioEngine.h"

namespace engine {

namespace {
std::unique_ptr<AudioEngine>& installed() {
    // Never destroyed, like the scene runner (SceneRunner::current): at exit the service stays
    // installed, and nothing of it runs during static destruction.
    static auto* const instance = new std::unique_ptr<AudioEngine>();
    return *instance;
}
}  // namespace

AudioEngine& AudioEngine::current() {
    auto& instance = installed();
    if (!instance) instance = std::make_unique<SilentAudioEngine>();
    return *instance;
}

// Destroys the engine installed before, so references taken from current() must not be kept across
// this call. After a null engine, the next current() makes a new silent one.
void AudioEngine::install(std::unique_ptr<AudioEngine> engine) { installed() = std::move(engine); }

void SilentAudioEngine::preloadEffect(const std::string& file) {
    Call call;
    call.operation = "preloadEffect";
    call.file = file;
    mCalls.push_back(call);
}

int SilentAudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    const int id = mNextId++;
    // The values follow the order in which Call declares its fields; reordering those would mix up
    // pitch, pan and gain without an error.
    mCalls.push_back({"playEffect", file, loop, pitch, pan, gain, id});
    return id;
}

void SilentAudioEngine::stopEffect(int id) {
    Call call;
    call.operation = "stopEffect";
    call.id = id;
    mCalls.push_back(call);
}

void SilentAudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    Call call;
    call.operation = "playBackgroundMusic";
    call.file = file;
    call.loop = loop;
    mCalls.push_back(call);
    mMusicPaused = false;
}

void SilentAudioEngine::pauseBackgroundMusic() {
    Call call;
    call.operation = "pauseBackgroundMusic";
    mCalls.push_back(call);
    mMusicPaused = true;
}

void SilentAudioEngine::resumeBackgroundMusic() {
    Call call;
    call.operation = "resumeBackgroundMusic";
    mCalls.push_back(call);
    mMusicPaused = false;
}

}  // namespace engine
