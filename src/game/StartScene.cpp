/*
 * Picks a start scene by the request's kind. The menu is handled on its own; the other kinds come
 * from START_SCENES, whose builders set the game mode before they create the scene. The navigation
 * stack is cleared first and gets its menu entry only when a row matched.
 */
#include "app/SceneNames.h"
#include "game/StartScene.h"

#include <string_view>

#include "app/MyGame.h"
#include "editor/LevelEditorLayer.h"
#include "play/PlayLayer.h"
#include "ui/LevelSelectionLayer.h"
#include "ui/MainMenuLayer.h"
#include "ui/SeasonSelectionLayer.h"

namespace {
// Anything but the two exact words, including an empty or misspelt mode, counts as normal.
MyGameMode modeOf(const std::string& mode) {
    if (mode == "master") return MODE_MASTER;
    if (mode == "custom") return MODE_CUSTOM;
    return MODE_NORMAL;
}

struct StartEntry {
    std::string_view kind;
    // Sets the game mode the scene is played in, then builds it.
    std::shared_ptr<engine::Scene> (*build)(const engine::SceneRequest& request);
};

constexpr StartEntry START_SCENES[] = {
    {"seasons",
     [](const engine::SceneRequest&) {
         MyGame::setGameMode(MODE_NORMAL);
         return SeasonSelectionLayer::scene(1);
     }},
    {"levels",
     [](const engine::SceneRequest& r) {
         MyGame::setGameMode(modeOf(r.mode));
         return LevelSelectionLayer::scene(r.season, r.page);
     }},
    {"play",
     [](const engine::SceneRequest& r) {
         MyGame::setGameMode(modeOf(r.mode));
         // A master run started here begins at score 0; in the other modes the score is left as it
         // is.
         if (MyGame::isMasterMode()) MyGame::setScore(0);
         return PlayLayer::scene(r.season, r.level);
     }},
    // The editor works on custom seasons.
    {"editor",
     [](const engine::SceneRequest& r) {
         // The request's own mode is ignored here.
         MyGame::setGameMode(MODE_CUSTOM);
         return LevelEditorLayer::scene(r.season, r.level, false);
     }},
};
}  // namespace

std::shared_ptr<engine::Scene> StartScene::build(const engine::SceneRequest& sceneRequest, std::string& error) {
    MyGame::clearSceneStack();
    // Leaves the stack empty, since nothing lies behind the menu, and does not touch the game
    // mode.
    if (sceneRequest.kind == "menu") return MainMenuLayer::scene();

    for (const StartEntry& entry : START_SCENES) {
        if (entry.kind != sceneRequest.kind) continue;
        std::shared_ptr<engine::Scene> scene = entry.build(sceneRequest);
        MyGame::pushScene(SceneNames::MAIN_MENU, 0, 0);
        return scene;
    }
    error = "--scene " + sceneRequest.kind + ": this build has no " + sceneRequest.kind + " scene yet";
    return nullptr;
}
