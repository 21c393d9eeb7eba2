#pragma once

#include <memory>
#include <string>

#include "app/SceneNames.h"
#include "engine/Layer.h"
#include "engine/Scene.h"

namespace engine {
class MenuItem;
}

// The main menu, the first scene and the root of all navigation: title, version, the three game
// modes and the ranking, and a row of switches and service buttons (sound, vibration, cloud page,
// feedback mail, exit). Built anew whenever it is shown, so the switches show the current settings.
class MainMenuLayer : public engine::Layer {
public:
    static std::shared_ptr<engine::Scene> scene();
    bool init();
    std::string className() const override { return SceneNames::MAIN_MENU; }

    void onMenu_start_normal(engine::MenuItem* sender);
    void onMenu_start_master(engine::MenuItem* sender);
    void onMenu_start_custom(engine::MenuItem* sender);
    void onMenu_start_ranking(engine::MenuItem* sender);
    void onMenu_speaker(engine::MenuItem* sender);
    void onMenu_vibrator(engine::MenuItem* sender);
    void onMenu_shapes(engine::MenuItem* sender);
    void onMenu_cloud_btn(engine::MenuItem* sender);
    void onMenu_email_btn(engine::MenuItem* sender);
    void onMenu_power(engine::MenuItem* sender);
    void onGameExit();

    // The delay between the power button and the host's exit confirmation.
    static constexpr float EXIT_DELAY = 0.2f;
    // The fade into a mode's first scene.
    static constexpr float MODE_FADE = 0.2f;

private:
    void buildLayer();
    // Fades into the mode's first scene and records the menu on the navigation stack.
    void startMode(std::shared_ptr<engine::Scene> firstScene);
};
