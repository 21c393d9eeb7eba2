#include "engine/Sprite.h"

namespace engine {

Sprite::Sprite() = default;
Sprite::~Sprite() = default;

std::shared_ptr<Sprite> Sprite::create() { return std::make_shared<Sprite>(); }

}  // namespace engine
