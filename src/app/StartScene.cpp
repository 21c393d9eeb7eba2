#include "app/StartScene.h"

#include "app/MyGame.h"
#include "editor/LevelEditorLayer.h"
#include "play/PlayLayer.h"
#include "ui/LevelSelectionLayer.h"
#include "ui/MainMenuLayer.h"
#include "ui/SeasonSelectionLayer.h"

namespace {
MyGameMode modeOf(const std::string& mode) {
    if (mode == "master") return MODE_MASTER;
    if (mode == "custom") return MODE_CUSTOM;
    return MODE_NORMAL;
}
}  // namespace

std::shared_ptr<engine::Scene> StartScene::build(const engine::SceneSpec& sceneSpec, std::string& error) {
    MyGame::clearSceneStack();
    if (sceneSpec.kind == "menu") return MainMenuLayer::scene();

    std::shared_ptr<engine::Scene> scene;
    if (sceneSpec.kind == "seasons") {
        MyGame::setGameMode(MODE_NORMAL);
        scene = SeasonSelectionLayer::scene(1);
    } else if (sceneSpec.kind == "levels") {
        MyGame::setGameMode(modeOf(sceneSpec.mode));
        scene = LevelSelectionLayer::scene(sceneSpec.season, sceneSpec.page);
    } else if (sceneSpec.kind == "play") {
        MyGame::setGameMode(modeOf(sceneSpec.mode));
        if (MyGame::isMasterMode()) MyGame::setScore(0);
        scene = PlayLayer::scene(sceneSpec.season, sceneSpec.level);
    } else if (sceneSpec.kind == "editor") {
        // The editor works on custom seasons.
        MyGame::setGameMode(MODE_CUSTOM);
        scene = LevelEditorLayer::scene(sceneSpec.season, sceneSpec.level, false);
    } else {
        error = "--scene " + sceneSpec.kind + ": this build has no " + sceneSpec.kind + " scene yet";
        return nullptr;
    }
    MyGame::pushScene("MainMenuLayer", 0, 0);
    return scene;
}
