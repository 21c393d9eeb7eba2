/*
 * Sizes the scene once, when it is built, from the runner's visible size.
 */
#include "engine/Scene.h"

#include "engine/SceneRunner.h"

namespace engine {

Scene::Scene() { setContentSize(SceneRunner::current().getVisibleSize()); }

std::shared_ptr<Scene> Scene::create() { return std::make_shared<Scene>(); }

}  // namespace engine
