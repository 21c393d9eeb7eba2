#pragma once

#include <memory>

#include "engine/Node.h"

namespace engine {

// The root of what the scene runner shows: covers the visible size, ignores its anchor point.
class Scene : public Node {
public:
    Scene();
    static std::shared_ptr<Scene> create();
    const char* typeName() const override { return "Scene"; }
};

}  // namespace engine
