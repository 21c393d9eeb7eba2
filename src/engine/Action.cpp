/*
 * Starting clears the stopped mark, so a stopped action can run again.
 */
#include "engine/Action.h"

namespace engine {

void Action::start(Node* target) {
    mTarget = target;
    mStopped = false;
}

}  // namespace engine
