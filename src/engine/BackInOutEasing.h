#pragma once

#include <memory>

#include "engine/TimedAction.h"

namespace engine {

// Runs a timed action along the back-in-out curve: it first pulls back a little below its start,
// then overshoots its end a little before settling there.
class BackInOutEasing : public TimedAction {
public:
    explicit BackInOutEasing(std::shared_ptr<TimedAction> inner);
    static std::shared_ptr<BackInOutEasing> create(std::shared_ptr<TimedAction> inner);

    // The curve itself: 0 at 0, 0.5 at 0.5, 1 at 1, about -0.1 at 0.25 and 1.1 at 0.75.
    static float ease(float progress);

    void start(Node* target) override;
    void update(float progress) override;

private:
    std::shared_ptr<TimedAction> mInner;
};

}  // namespace engine
