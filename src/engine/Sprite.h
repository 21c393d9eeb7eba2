#pragma once

#include <memory>
#include <string>

#include "engine/Node.h"

namespace engine {

// A node that shows a picture. (The engine layer adds the picture itself, tint, opacity, rotation,
// scale and anchor.)
class Sprite : public Node {
public:
    Sprite();
    ~Sprite() override;
    static std::shared_ptr<Sprite> create();
};

}  // namespace engine
