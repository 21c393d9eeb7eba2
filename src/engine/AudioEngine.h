#pragma once

#include <memory>
#include <string>

namespace engine {

// Sound effects and background music, by file name (looked up through the file utilities).
class AudioEngine {
public:
    virtual ~AudioEngine() = default;

    // Loads an effect ahead of its first use; a missing file is ignored.
    virtual void preloadEffect(const std::string& file) = 0;
    // Plays an effect over whatever plays already. Pitch 1 is the recorded pitch, pan -1 (left)
    // to 1 (right), gain 0 to 1. Returns an id for stopEffect, or -1 when nothing could play.
    virtual int playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                           float gain = 1.0f) = 0;
    virtual void stopEffect(int id) = 0;
    virtual void playBackgroundMusic(const std::string& file, bool loop = true) = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    // Whether anything played can be heard: false for the stand-in of a sound device that could
    // not be opened, so that the game shows its sound as off.
    virtual bool hasOutput() const { return true; }

    // The process-wide audio engine. A silent one serves until another one is installed.
    static AudioEngine& current();
    static void install(std::unique_ptr<AudioEngine> engine);
};

}  // namespace engine
