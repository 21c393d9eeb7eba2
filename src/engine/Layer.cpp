/*
 * Gives a new layer the scene runner's visible size, read once at construction.
 */
#include "engine/Layer.h"

#include "engine/SceneRunner.h"

namespace engine {

Layer::Layer() { setContentSize(SceneRunner::current().getVisibleSize()); }

std::shared_ptr<Layer> Layer::create() { return std::make_shared<Layer>(); }

}  // namespace engine
