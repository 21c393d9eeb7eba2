#pragma once

#include <memory>
#include <string>

#include "engine/Scene.h"
#include "engine/SceneRequest.h"

// Builds the scene a run starts in instead of the main menu (--scene), for tests and design work.
// The game mode is set as the scene's mode says, and a scene other than the menu is entered as if
// from the menu: ("MainMenuLayer", 0, 0) is on the navigation stack, so going back leads there.
class StartScene {
public:
    StartScene() = delete;

    // Null with a message for a scene this build does not have.
    static std::shared_ptr<engine::Scene> build(const engine::SceneRequest& sceneRequest, std::string& error);
};
