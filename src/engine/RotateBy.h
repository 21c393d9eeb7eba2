#pragma once

#include <memory>

#include "engine/TimedAction.h"

namespace engine {

// Turns a node by the given angle (degrees, clockwise) from its rotation at the start.
class RotateBy : public TimedAction {
public:
    RotateBy(float duration, float degrees);
    static std::shared_ptr<RotateBy> create(float duration, float degrees);

    void start(Node* target) override;
    void update(float progress) override;

private:
    float mStart = 0.0f;
    float mDelta;
};

}  // namespace engine
