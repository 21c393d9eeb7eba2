#pragma once

#include <memory>

#include "engine/TimedAction.h"

namespace engine {

// Scales a node from its scale at the start to the given scale.
class ScaleTo : public TimedAction {
public:
    ScaleTo(float duration, float scaleX, float scaleY);
    static std::shared_ptr<ScaleTo> create(float duration, float scale);
    static std::shared_ptr<ScaleTo> create(float duration, float scaleX, float scaleY);

    void start(Node* target) override;
    void update(float progress) override;

private:
    float mStartX = 1.0f, mStartY = 1.0f;
    float mEndX, mEndY;
};

}  // namespace engine
