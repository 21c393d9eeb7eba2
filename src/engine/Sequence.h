#pragma once

#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/Action.h"

namespace engine {

// Runs actions one after another. Each step takes its starting values when it begins, so a
// scale-to after another scale-to starts from the first one's end. Time left over when a step
// ends goes to the next step within the same frame.
class Sequence : public Action {
public:
    explicit Sequence(std::vector<std::shared_ptr<Action>> steps);
    static std::shared_ptr<Sequence> create(std::initializer_list<std::shared_ptr<Action>> steps);
    static std::shared_ptr<Sequence> create(std::vector<std::shared_ptr<Action>> steps);

    void start(Node* target) override;
    double step(double dt) override;
    bool isDone() const override { return mIndex >= mSteps.size(); }

private:
    std::vector<std::shared_ptr<Action>> mSteps;
    size_t mIndex = 0;
};

}  // namespace engine
