#include "engine/Node.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<std::shared_ptr<Node>>& releaseQueue() {
    static std::vector<std::shared_ptr<Node>> queue;
    return queue;
}
}  // namespace

Node::Node() = default;

Node::~Node() {
    for (auto& child : mChildren) child->mParent = nullptr;
}

std::shared_ptr<Node> Node::create() { return std::make_shared<Node>(); }

void Node::addChild(std::shared_ptr<Node> child) { addChild(std::move(child), 0); }

void Node::addChild(std::shared_ptr<Node> child, int z) {
    if (!child) return;
    const int tag = child->mTag;
    addChild(std::move(child), z, tag);
}

void Node::addChild(std::shared_ptr<Node> child, int z, int tag) {
    if (!child || child->mParent != nullptr || child.get() == this) return;
    child->mParent = this;
    child->mZOrder = z;
    child->mTag = tag;
    child->mArrival = mNextArrival++;
    mChildren.push_back(child);
    sortChildren();
    child->onAddedToParent();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (child == nullptr) return;
    auto it = std::find_if(mChildren.begin(), mChildren.end(),
                           [child](const std::shared_ptr<Node>& c) { return c.get() == child; });
    if (it == mChildren.end()) return;
    std::shared_ptr<Node> keep = *it;
    mChildren.erase(it);
    keep->mParent = nullptr;
    if (cleanup) keep->cleanup();
    releaseLater(std::move(keep));
}

void Node::removeChildByTag(int tag, bool cleanup) { removeChild(getChildByTag(tag), cleanup); }

void Node::removeAllChildren(bool cleanup) {
    std::vector<std::shared_ptr<Node>> old;
    old.swap(mChildren);
    for (auto& child : old) {
        child->mParent = nullptr;
        if (cleanup) child->cleanup();
        releaseLater(std::move(child));
    }
}

void Node::removeFromParent(bool cleanup) {
    if (mParent != nullptr) mParent->removeChild(this, cleanup);
}

Node* Node::getChildByTag(int tag) const {
    for (const auto& child : mChildren) {
        if (child->mTag == tag) return child.get();
    }
    return nullptr;
}

void Node::setLocalZOrder(int z) {
    mZOrder = z;
    if (mParent != nullptr) mParent->sortChildren();
}

void Node::cleanup() {
    for (auto& child : mChildren) child->cleanup();
}

void Node::sortChildren() {
    std::stable_sort(mChildren.begin(), mChildren.end(),
                     [](const std::shared_ptr<Node>& a, const std::shared_ptr<Node>& b) {
                         if (a->mZOrder != b->mZOrder) return a->mZOrder < b->mZOrder;
                         return a->mArrival < b->mArrival;
                     });
}

void Node::releaseLater(std::shared_ptr<Node> node) {
    if (node) releaseQueue().push_back(std::move(node));
}

void Node::drainReleaseQueue() {
    // Destroying a node may release further nodes; keep going until the queue stays empty.
    while (!releaseQueue().empty()) {
        std::vector<std::shared_ptr<Node>> batch;
        batch.swap(releaseQueue());
        batch.clear();
    }
}

}  // namespace engine
