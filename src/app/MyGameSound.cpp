/*
 * Plays the effects and the vibration, each only while its own setting is on, so callers need not
 * check.
 */
#include "app/MyGame.h"
#include "engine/AudioEngine.h"
#include "app/Host.h"

namespace {
// Once, at the recorded pitch, centred, at full gain, over whatever already plays.
void playEffectIfSpeakerOn(const char* file) {
    if (!MyGame::isSpeakerOn()) return;
    engine::AudioEngine::current().playEffect(file, false, 1.0f, 0.0f, 1.0f);
}
}  // namespace

// MyGame::init preloads these same five file names, so a renamed sound has to change there too.
void MyGame::playEffectForButton() { playEffectIfSpeakerOn("click.wav"); }
void MyGame::playEffectForMenu() { playEffectIfSpeakerOn("menu_sel.mp3"); }
void MyGame::playEffectForClear() { playEffectIfSpeakerOn("clear.mp3"); }
void MyGame::playEffectForClearAll() { playEffectIfSpeakerOn("clear_all.mp3"); }
void MyGame::playEffectForGameOver() { playEffectIfSpeakerOn("game_over.mp3"); }

void MyGame::playVibrate() {
    // The speaker setting has no say here: a muted game still vibrates.
    if (!isVibratorOn()) return;
    Host::current().callStaticVoid("playVibrate", "()V", {});
}
