#include "support/ScopedGameServices.h"

#include "app/MyGame.h"
#include "engine/Node.h"
#include "engine/SceneRunner.h"

namespace {
void resetGame() {
    engine::SceneRunner::current().reset();
    engine::Node::drainReleaseQueue();
    MyGame::resetStateForTests();
}
}  // namespace

ScopedGameServices::ScopedGameServices() {
    Host::install(nullptr);
    resetGame();
}

ScopedGameServices::~ScopedGameServices() {
    // The scenes go before the services: their nodes may still call them while they are destroyed.
    resetGame();
    Host::install(nullptr);
}
