#pragma once

#include "engine/AudioEngine.h"

namespace engine {

// Sounds through the browser's Web Audio: files are read from the preloaded assets and decoded by
// the browser once the player has touched the page (browsers start sound only after a gesture;
// what plays before that is silent).
class WebAudioEngine : public AudioEngine {
public:
    void preloadEffect(const std::string& file) override;
    int playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(int id) override;
    void playBackgroundMusic(const std::string& file, bool loop) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
};

}  // namespace engine
