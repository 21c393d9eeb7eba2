#pragma once

#include "engine/AudioEngine.h"

class HostPlatform;

// Sounds played by the host (HostPlatform): effects by their asset path as the file utilities
// find it ("res/click.wav"), and the pause and resume of the host's music. The game plays no
// background music of its own, so playBackgroundMusic only remembers nothing and plays nothing.
class HostAudioEngine : public engine::AudioEngine {
public:
    // The platform must outlive the engine.
    explicit HostAudioEngine(HostPlatform& platform);

    void preloadEffect(const std::string& file) override;
    int playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(int id) override;
    void playBackgroundMusic(const std::string& file, bool loop) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;

private:
    HostPlatform& mPlatform;
};
