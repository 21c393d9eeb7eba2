#pragma once

#include "engine/Application.h"

// The game's application object: configures the scene runner and the view when launching has
// finished, initialises MyGame and runs the main menu; pauses and resumes the frame loop and the
// music when the application leaves and comes back.
class GameApplication : public engine::Application {
public:
    engine::ContextAttributes contextAttributes() const override;
    bool onLaunched() override;
    void onEnteredBackground() override;
    void onEnteringForeground() override;

    // The name of the view start-up creates when the platform has none yet.
    static constexpr const char* VIEW_NAME = "vorda";
};
