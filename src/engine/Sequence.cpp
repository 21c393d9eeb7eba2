/*
 * Chains actions by an index into the list: step() feeds time to the current one and moves on when
 * it is done.
 */
#include "engine/Sequence.h"

namespace engine {

Sequence::Sequence(std::vector<std::shared_ptr<Action>> steps) {
    for (auto& s : steps) {
        // Null steps are dropped here, so start() and step() can call through the list unchecked.
        if (s) mSteps.push_back(std::move(s));
    }
}

std::shared_ptr<Sequence> Sequence::create(std::initializer_list<std::shared_ptr<Action>> steps) {
    return std::make_shared<Sequence>(std::vector<std::shared_ptr<Action>>(steps));
}

std::shared_ptr<Sequence> Sequence::create(std::vector<std::shared_ptr<Action>> steps) {
    return std::make_shared<Sequence>(std::move(steps));
}

void Sequence::start(Node* target) {
    Action::start(target);
    mIndex = 0;
    if (!mSteps.empty()) mSteps[0]->start(target);
}

double Sequence::step(double dt) {
    double remaining = dt;
    while (mIndex < mSteps.size()) {
        const double left = mSteps[mIndex]->step(remaining);
        // The stop check matters because a step may stop this sequence; the next step must then
        // not start.
        if (!mSteps[mIndex]->isDone() || isStopped()) return 0.0;
        ++mIndex;
        if (mIndex < mSteps.size()) mSteps[mIndex]->start(mTarget);
        remaining = left;
    }
    return remaining;
}

}  // namespace engine
