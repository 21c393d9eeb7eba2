/*
 * Turns a scene request into the first scene and prepares the state that scene relies on. The
 * navigation stack is emptied, the game mode set, the scene built, and the main menu recorded
 * beneath it so that the back key leads there.
 */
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
    // An empty or unknown mode plays as normal.
    return MODE_NORMAL;
}
}  // namespace

std::shared_ptr<engine::Scene> StartScene::build(const engine::SceneRequest& sceneRequest, std::string& error) {
    MyGame::clearSceneStack();
    // The menu is the bottom of the way back, so nothing is recorded under it.
    if (sceneRequest.kind == "menu") return MainMenuLayer::scene();

    std::shared_ptr<engine::Scene> scene;
    if (sceneRequest.kind == "seasons") {
        MyGame::setGameMode(MODE_NORMAL);
        scene = SeasonSelectionLayer::scene(1);
    } else if (sceneRequest.kind == "levels") {
        MyGame::setGameMode(modeOf(sceneRequest.mode));
        scene = LevelSelectionLayer::scene(sceneRequest.season, sceneRequest.page);
    } else if (sceneRequest.kind == "play") {
        MyGame::setGameMode(modeOf(sceneRequest.mode));
        // calcScore adds to the running score, so a master run has to start from 0.
        if (MyGame::isMasterMode()) MyGame::setScore(0);
        scene = PlayLayer::scene(sceneRequest.season, sceneRequest.level);
    } else if (sceneRequest.kind == "editor") {
        // The editor works on custom seasons.
        MyGame::setGameMode(MODE_CUSTOM);
        scene = LevelEditorLayer::scene(sceneRequest.season, sceneRequest.level, false);
    } else {
        error = "--scene " + sceneRequest.kind + ": this build has no " + sceneRequest.kind + " scene yet";
        return nullptr;
    }
    // The text must equal SceneNames::MAIN_MENU, since popScene ignores a record of an unknown
    // scene.
    MyGame::pushScene("MainMenuLayer", 0, 0);
    return scene;
}
