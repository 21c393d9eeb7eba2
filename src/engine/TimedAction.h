#pragma once

#include "engine/Action.h"

namespace engine {

// An action that lasts a given time and sets its node's state from its progress.
class TimedAction : public Action {
public:
    explicit TimedAction(float duration);

    float getDuration() const { return mDuration; }
    void start(Node* target) override;
    double step(double dt) override;
    bool isDone() const override { return mDone; }

    // Applies the state at `progress`: 0 at the start, 1 at the end. Eased progress may go
    // slightly below 0 or above 1.
    virtual void update(float progress) = 0;

private:
    float mDuration;
    double mElapsed = 0.0;
    bool mDone = false;
};

}  // namespace engine
