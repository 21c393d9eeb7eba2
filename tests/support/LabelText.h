#pragma once

#include <string>
#include <vector>

#include "engine/Label.h"
#include "engine/Node.h"

// The text of every label under a node (the node included), the last child first, run together:
// what a player reads in a dialog or a toast.
inline std::string labelTextUnder(engine::Node* root) {
    std::string text;
    if (root == nullptr) return text;
    std::vector<engine::Node*> stack{root};
    while (!stack.empty()) {
        engine::Node* node = stack.back();
        stack.pop_back();
        if (auto* label = dynamic_cast<engine::Label*>(node)) text += label->getString();
        for (const auto& child : node->getChildren()) stack.push_back(child.get());
    }
    return text;
}
