#pragma once

namespace engine {

class Node;

// Advances the timers and actions of every node of a tree. Work is collected before it runs, so
// callbacks may add, remove or clean up nodes; nodes added during a step start at the next one.
class Scheduler {
public:
    static void advance(Node& root, double dt);
};

}  // namespace engine
