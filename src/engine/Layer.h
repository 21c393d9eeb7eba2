#pragma once

#include <memory>

#include "engine/Node.h"

namespace engine {

// A full-screen node that a game derives its screens and dialogs from. It takes touches once
// switched on (one touch at a time: a touch it claims in onTouchBegan is its own until it ends),
// and can queue a custom drawing command from draw, which runs after its children of negative z
// and before the others.
class Layer : public Node {
public:
    Layer();
    static std::shared_ptr<Layer> create();
    const char* typeName() const override { return "Layer"; }

    void setTouchEnabled(bool enabled) { setTouchEnabledFlag(enabled); }
};

}  // namespace engine
