#pragma once

#include <memory>

#include "engine/TimedAction.h"

namespace engine {

// Waits; in a sequence it holds back the steps after it.
class Delay : public TimedAction {
public:
    explicit Delay(float duration) : TimedAction(duration) {}
    static std::shared_ptr<Delay> create(float duration) { return std::make_shared<Delay>(duration); }
    void update(float) override {}
};

}  // namespace engine
