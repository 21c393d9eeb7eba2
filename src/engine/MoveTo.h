#pragma once

#include <memory>

#include "engine/TimedAction.h"
#include "engine/Vec2.h"

namespace engine {

// Moves a node in a straight line from its position at the start to the given position.
class MoveTo : public TimedAction {
public:
    MoveTo(float duration, const Vec2& position);
    static std::shared_ptr<MoveTo> create(float duration, const Vec2& position);

    void start(Node* target) override;
    void update(float progress) override;

private:
    Vec2 mStart;
    Vec2 mEnd;
};

}  // namespace engine
