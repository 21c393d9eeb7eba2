#pragma once

#include <map>
#include <string>

#include "engine/AudioEngine.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

// Sounds through SDL2_mixer: WAV and MP3 effects on mixer channels, one piece of background music.
// Pitch is not offered by the mixer and is ignored (the game plays every effect at pitch 1). When
// the audio device cannot be opened, it stays silent, and what the sound libraries print while they
// look for one is held back (openError() says why).
class MixerAudioEngine : public AudioEngine {
public:
    MixerAudioEngine();
    ~MixerAudioEngine() override;

    bool isOpen() const { return mOpen; }
    // Why the device could not be opened; empty when it is open.
    const std::string& openError() const { return mOpenError; }

    void preloadEffect(const std::string& file) override;
    int playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(int id) override;
    void playBackgroundMusic(const std::string& file, bool loop) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;

private:
    Mix_Chunk* effect(const std::string& file);

    bool mOpen = false;
    std::string mOpenError;
    std::map<std::string, Mix_Chunk*> mEffects;
    Mix_Music* mMusic = nullptr;
};

}  // namespace engine
