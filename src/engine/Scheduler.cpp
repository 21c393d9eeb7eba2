/*
 * Steps a tree in two passes: the first gathers busy nodes, parents before children, and the
 * second runs them while holding references.
 */
#include "engine/Scheduler.h"

#include <memory>
#include <vector>

#include "engine/Node.h"

namespace engine {

namespace {
void collectBusyNodes(Node& node, std::vector<std::shared_ptr<Node>>& out) {
    if (node.hasTimersOrActions()) {
        std::shared_ptr<Node> self = node.weak_from_this().lock();
        // A node that no shared_ptr owns gets a pointer that does not own it either, so clearing
        // the list never deletes it.
        out.push_back(self ? self : std::shared_ptr<Node>(std::shared_ptr<Node>(), &node));
    }
    for (const auto& child : node.getChildren()) collectBusyNodes(*child, out);
}
}  // namespace

void Scheduler::advance(Node& root, double dt) {
    std::vector<std::shared_ptr<Node>> busy;
    collectBusyNodes(root, busy);
    for (const auto& node : busy) node->advanceTimersAndActions(dt);
}

}  // namespace engine
