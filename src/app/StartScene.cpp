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

std::shared_ptr<engine::Scene> StartScene::build(const engine::SceneSpec& spec, std::string& error) {
    MyGame::clearSceneStack();
    if (spec.kind == "menu") return MainMenuLayer::scene();

    std::shared_ptr<engine::Scene> scene;
    if (spec.kind == "seasons") {
        MyGame::setGameMode(MODE_NORMAL);
        scene = SeasonSelectionLayer::scene(1);
    } else if (spec.kind == "levels") {
        MyGame::setGameMode(modeOf(spec.mode));
        scene = LevelSelectionLayer::scene(spec.season, spec.page);
    } else if (spec.kind == "play") {
        MyGame::setGameMode(modeOf(spec.mode));
        if (MyGame::isMasterMode()) MyGame::setScore(0);
        scene = PlayLayer::scene(spec.season, spec.level);
    } else if (spec.kind == "editor") {
        // The editor works on custom seasons.
        MyGame::setGameMode(MODE_CUSTOM);
        scene = LevelEditorLayer::scene(spec.season, spec.level, false);
    } else {
        error = "--scene " + spec.kind + ": this build has no " + spec.kind + " scene yet";
        return nullptr;
    }
    MyGame::pushScene("MainMenuLayer", 0, 0);
    return scene;
}
