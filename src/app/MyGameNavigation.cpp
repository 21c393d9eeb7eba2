#include "app/MyGame.h"
#include "engine/Scene.h"
#include "engine/SceneRunner.h"
#include "play/PlayLayer.h"
#include "ui/LevelSelectionLayer.h"
#include "ui/MainMenuLayer.h"
#include "ui/SeasonSelectionLayer.h"

std::vector<std::unique_ptr<tSceneData>> MyGame::gSceneStack;

void MyGame::pushScene(const std::string& name, int season, int level) {
    gSceneStack.push_back(std::make_unique<tSceneData>(tSceneData{name, season, level}));
}

void MyGame::throwScene(const std::string& name) {
    if (gSceneStack.empty()) return;
    if (name.empty() || gSceneStack.back()->sceneName == name) gSceneStack.pop_back();
}

void MyGame::popScene(bool exitIfEmpty) {
    if (gSceneStack.empty()) {
        if (exitIfEmpty) doExit();
        return;
    }
    const std::unique_ptr<tSceneData> top = std::move(gSceneStack.back());
    gSceneStack.pop_back();

    // Rebuilt afresh, without a transition; a record of an unknown scene changes nothing.
    std::shared_ptr<engine::Scene> scene;
    if (top->sceneName == "MainMenuLayer") {
        scene = MainMenuLayer::scene();
    } else if (top->sceneName == "SeasonSelectionLayer") {
        scene = SeasonSelectionLayer::scene(1);
    } else if (top->sceneName == "LevelSelectionLayer") {
        scene = LevelSelectionLayer::scene(top->season, getPage(top->season, top->level));
    } else if (top->sceneName == "PlayLayer") {
        scene = PlayLayer::scene(top->season, top->level);
    }
    if (scene) engine::SceneRunner::current().replaceScene(std::move(scene));
}
