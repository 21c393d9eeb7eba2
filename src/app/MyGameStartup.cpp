#include "app/MyGame.h"
#include "engine/AudioEngine.h"
#include "engine/KeyValueStore.h"
#include "engine/Scene.h"
#include "engine/SceneRunner.h"
#include "engine/View.h"
#include "level/LevelModel.h"
#include "app/FSAlertLayer.h"

namespace {
constexpr float SETTINGS_TOAST_TIME = 2.0f;
}  // namespace

void MyGame::init() {
    engine::SceneRunner& runner = engine::SceneRunner::current();
    const float contentScaleFactor = runner.getContentScaleFactor();
    const engine::Size frame = runner.getView() ? runner.getView()->getFrameSize() : gScreenSize;
    computeScaleFactors(contentScaleFactor, frame);

    engine::AudioEngine& audio = engine::AudioEngine::current();
    for (const char* effect : {"click.wav", "menu_sel.mp3", "clear.mp3", "clear_all.mp3", "game_over.mp3"})
        audio.preloadEffect(effect);

    LevelModel::setMessageHandler(msgbox);
    // Settings that cannot be written stay in memory and are tried again at the next change; the
    // player hears of it once, on the scene that is running (none yet: told at a later failure).
    engine::KeyValueStore::setSaveFailureHandler([] {
        engine::Scene* scene = engine::SceneRunner::current().getRunningScene();
        if (scene == nullptr) return false;
        engine::Node* parent = scene->getChildren().empty() ? static_cast<engine::Node*>(scene)
                                                            : scene->getChildren().front().get();
        FSAlertLayer::showToast(getResString("msg_settings_save_err", ""), parent, SETTINGS_TOAST_TIME, 20.0f, 0.5f);
        return true;
    });
    // Saves that were cut short (the process killed mid-write) leave their temporary files.
    LevelModel::removeStaleTemporaryFiles();
    loadSettings();
}

void MyGame::doExit() {
    saveSettings();
    engine::SceneRunner::current().endMainLoop();
}
