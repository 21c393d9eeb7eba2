#include "engine/Call.h"

namespace engine {

Call::Call(std::function<void()> function) : mFunction(std::move(function)) {}

std::shared_ptr<Call> Call::create(std::function<void()> function) {
    return std::make_shared<Call>(std::move(function));
}

void Call::start(Node* target) {
    Action::start(target);
    mDone = false;
}

double Call::step(double dt) {
    if (!mDone) {
        mDone = true;
        if (mFunction) {
            auto function = mFunction;  // the call may stop and so release this action
            function();
        }
    }
    return dt;
}

}  // namespace engine
