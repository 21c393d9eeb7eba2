/*
 * Prepares the scene runner, its view and the file search path at launch, then hands over to the
 * main menu. The background and foreground methods are a pair: what one stops, the other starts
 * again, the frame loop first and then the music.
 */
#include "game/GameApplication.h"

#include <memory>

#include "app/MyGame.h"
#include "engine/AudioEngine.h"
#include "engine/FileSystem.h"
#include "engine/SceneRunner.h"
#include "engine/View.h"
#include "ui/MainMenuLayer.h"

engine::ContextAttributes GameApplication::contextAttributes() const {
    engine::ContextAttributes attributes;
    attributes.redBits = 8;
    attributes.greenBits = 8;
    attributes.blueBits = 8;
    attributes.alphaBits = 8;
    attributes.depthBits = 24;
    attributes.stencilBits = 8;
    return attributes;
}

bool GameApplication::onLaunched() {
    engine::SceneRunner& runner = engine::SceneRunner::current();
    // A view that is already set is kept; only its design resolution is set below.
    if (runner.getView() == nullptr) {
        const engine::Size& design = MyGame::getScreenSize();
        runner.setView(std::make_unique<engine::View>(VIEW_NAME, design));
    }
    runner.setStatisticsShown(false);
    runner.setFrameInterval(1.0 / 30.0);
    const engine::Size& design = MyGame::getScreenSize();
    // The casts drop fractions, so a design width of 480.5 would be set as 480.
    runner.getView()->setDesignResolutionSize(static_cast<float>(static_cast<int>(design.width)),
                                              static_cast<float>(static_cast<int>(design.height)),
                                              engine::ResolutionPolicy::ExactFit);
    engine::FileSystem::current().addSearchPath("res");

    // Runs after the search path is added, so file lookups made from here on include "res".
    MyGame::init();

    runner.runWithScene(MainMenuLayer::scene());
    return true;
}

void GameApplication::onEnteredBackground() {
    engine::SceneRunner::current().stopFrameLoop();
    engine::AudioEngine::current().pauseBackgroundMusic();
}

void GameApplication::onEnteringForeground() {
    engine::SceneRunner::current().startFrameLoop();
    engine::AudioEngine::current().resumeBackgroundMusic();
}
