#pragma once

#include <string>
#include <vector>

#include "engine/AudioEngine.h"

namespace engine {

// Plays nothing and remembers every call: the audio of headless runs and tests, and the stand-in
// when no sound device opens (made with `noDevice`, it says it has no output).
class SilentAudioEngine : public AudioEngine {
public:
    SilentAudioEngine() = default;
    explicit SilentAudioEngine(bool noDevice) : mNoDevice(noDevice) {}

    struct Call {
        std::string operation;  // "preloadEffect", "playEffect", "stopEffect", "playBackgroundMusic",
                                // "pauseBackgroundMusic", "resumeBackgroundMusic"
        std::string file;
        bool loop = false;
        float pitch = 1.0f;
        float pan = 0.0f;
        float gain = 1.0f;
        int id = -1;
    };

    void preloadEffect(const std::string& file) override;
    int playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(int id) override;
    void playBackgroundMusic(const std::string& file, bool loop) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool hasOutput() const override { return !mNoDevice; }

    const std::vector<Call>& calls() const { return mCalls; }
    bool isMusicPaused() const { return mMusicPaused; }
    void clear() { mCalls.clear(); }

private:
    std::vector<Call> mCalls;
    int mNextId = 1;
    bool mMusicPaused = false;
    bool mNoDevice = false;
};

}  // namespace engine
