#include "engine/sdl/MixerAudioEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/FileSystem.h"

namespace engine {

namespace {
// Holds back what the process writes to standard error while it lives. The sound libraries under
// SDL (ALSA above all) print pages of their own complaints while they look for a device that is
// not there; the caller says in one line what came of it instead.
class QuietStandardError {
public:
    QuietStandardError() {
        std::fflush(stderr);
        mSaved = dup(STDERR_FILENO);
        const int sink = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (mSaved >= 0 && sink >= 0) dup2(sink, STDERR_FILENO);
        if (sink >= 0) close(sink);
    }
    ~QuietStandardError() {
        std::fflush(stderr);
        if (mSaved >= 0) {
            dup2(mSaved, STDERR_FILENO);
            close(mSaved);
        }
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int mSaved = -1;
};
}  // namespace

MixerAudioEngine::MixerAudioEngine() {
    QuietStandardError quiet;
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        mOpenError = SDL_GetError();
        return;
    }
    Mix_Init(MIX_INIT_MP3);
    mOpen = Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
    if (mOpen) {
        Mix_AllocateChannels(16);
    } else {
        // Leave no half-open audio behind: quitting it later would look for the device again.
        mOpenError = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

MixerAudioEngine::~MixerAudioEngine() {
    QuietStandardError quiet;
    if (mOpen) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }
    for (auto& [file, chunk] : mEffects) {
        if (chunk != nullptr) Mix_FreeChunk(chunk);
    }
    if (mMusic != nullptr) Mix_FreeMusic(mMusic);
    if (mOpen) Mix_CloseAudio();
    Mix_Quit();
}

Mix_Chunk* MixerAudioEngine::effect(const std::string& file) {
    if (!mOpen) return nullptr;
    auto it = mEffects.find(file);
    if (it != mEffects.end()) return it->second;
    const std::string path = FileSystem::current().fullPathForFilename(file);
    Mix_Chunk* chunk = path.empty() ? nullptr : Mix_LoadWAV(path.c_str());
    // A missing file is remembered too, so that it is not looked for on every play.
    mEffects.emplace(file, chunk);
    return chunk;
}

void MixerAudioEngine::preloadEffect(const std::string& file) { effect(file); }

int MixerAudioEngine::playEffect(const std::string& file, bool loop, float, float pan, float gain) {
    Mix_Chunk* chunk = effect(file);
    if (chunk == nullptr) return -1;
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) return -1;
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    const float p = std::clamp(pan, -1.0f, 1.0f);
    const auto left = static_cast<Uint8>(std::lround(255.0f * (p > 0.0f ? 1.0f - p : 1.0f)));
    const auto right = static_cast<Uint8>(std::lround(255.0f * (p < 0.0f ? 1.0f + p : 1.0f)));
    Mix_SetPanning(channel, left, right);
    return channel;
}

void MixerAudioEngine::stopEffect(int id) {
    if (mOpen && id >= 0) Mix_HaltChannel(id);
}

void MixerAudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    if (!mOpen) return;
    if (mMusic != nullptr) {
        Mix_HaltMusic();
        Mix_FreeMusic(mMusic);
        mMusic = nullptr;
    }
    const std::string path = FileSystem::current().fullPathForFilename(file);
    if (path.empty()) return;
    mMusic = Mix_LoadMUS(path.c_str());
    if (mMusic != nullptr) Mix_PlayMusic(mMusic, loop ? -1 : 1);
}

void MixerAudioEngine::pauseBackgroundMusic() {
    if (mOpen) Mix_PauseMusic();
}

void MixerAudioEngine::resumeBackgroundMusic() {
    if (mOpen) Mix_ResumeMusic();
}

}  // namespace engine
