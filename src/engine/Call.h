#pragma once

#include <functional>
#include <memory>

#include "engine/Action.h"

namespace engine {

// Calls a function once, at the first step after it starts (at once inside a sequence whose
// previous step just ended).
class Call : public Action {
public:
    explicit Call(std::function<void()> function);
    static std::shared_ptr<Call> create(std::function<void()> function);

    void start(Node* target) override;
    double step(double dt) override;
    bool isDone() const override { return mDone; }

private:
    std::function<void()> mFunction;
    bool mDone = false;
};

}  // namespace engine
