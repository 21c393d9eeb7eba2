#include "app/MyGame.h"
#include "engine/AudioEngine.h"
#include "engine/SceneRunner.h"
#include "engine/View.h"
#include "level/LevelModel.h"

void MyGame::init() {
    engine::SceneRunner& runner = engine::SceneRunner::current();
    const float contentScaleFactor = runner.getContentScaleFactor();
    const engine::Size frame = runner.getView() ? runner.getView()->getFrameSize() : gScreenSize;
    computeScaleFactors(contentScaleFactor, frame);

    engine::AudioEngine& audio = engine::AudioEngine::current();
    for (const char* effect : {"click.wav", "menu_sel.mp3", "clear.mp3", "clear_all.mp3", "game_over.mp3"})
        audio.preloadEffect(effect);

    LevelModel::setMessageHandler(msgbox);
    // Saves that were cut short (the process killed mid-write) leave their temporary files.
    LevelModel::removeStaleTemporaryFiles();
    loadSettings();
}

void MyGame::doExit() {
    saveSettings();
    engine::SceneRunner::current().endMainLoop();
}
