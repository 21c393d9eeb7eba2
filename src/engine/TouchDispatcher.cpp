#include "engine/TouchDispatcher.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Node.h"

namespace engine {

namespace {
void collectTouchTargets(Node& node, std::vector<std::shared_ptr<Node>>& out) {
    if (!node.isVisible()) return;
    const auto& children = node.getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) collectTouchTargets(*children[i], out);
    if (node.isTouchEnabled()) {
        std::shared_ptr<Node> self = node.weak_from_this().lock();
        out.push_back(self ? self : std::shared_ptr<Node>(std::shared_ptr<Node>(), &node));
    }
    for (; i < children.size(); ++i) collectTouchTargets(*children[i], out);
}
}  // namespace

Node* TouchDispatcher::claimerIn(Node& root) const {
    if (!mClaimed) return nullptr;
    // A claimer owned through a shared pointer is checked for life; one that is not (a node on the
    // stack of a test) is taken as it is.
    Node* claimer = mClaimerShared ? mClaimer.lock().get() : mClaimerNode;
    return claimer != nullptr && claimer->getRoot() == &root ? claimer : nullptr;
}

void TouchDispatcher::touchBegan(Node& root, const Vec2& location) {
    if (mClaimed) touchCancelled(root);
    mTouch = Touch{mNextId++, location, location, location};
    std::vector<std::shared_ptr<Node>> targets;
    collectTouchTargets(root, targets);
    for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
        Node* target = it->get();
        if (!target->isTouchEnabled() || target->getRoot() != &root) continue;
        if (target->onTouchBegan(mTouch)) {
            mClaimed = true;
            mClaimer = target->weak_from_this();
            mClaimerShared = !mClaimer.expired();
            mClaimerNode = target;
            return;
        }
    }
}

bool TouchDispatcher::moveTowards(Node& root, const Vec2& target, bool reachTarget) {
    const Vec2 from = mTouch.location;
    const Vec2 delta = target - from;
    const float distance = std::sqrt(delta.x * delta.x + delta.y * delta.y);
    const int steps = std::max(1, static_cast<int>(std::ceil(distance / MAX_MOVE_STEP)));
    const int last = reachTarget ? steps : steps - 1;
    for (int i = 1; i <= last; ++i) {
        Node* claimer = claimerIn(root);
        if (claimer == nullptr) return false;
        mTouch.previousLocation = mTouch.location;
        mTouch.location = i == steps ? target : from + delta * (static_cast<float>(i) / static_cast<float>(steps));
        auto keep = claimer->weak_from_this().lock();
        claimer->onTouchMoved(mTouch);
    }
    return claimerIn(root) != nullptr;
}

void TouchDispatcher::touchMoved(Node& root, const Vec2& location) {
    if (claimerIn(root) == nullptr) return;
    moveTowards(root, location, true);
}

void TouchDispatcher::touchEnded(Node& root, const Vec2& location) {
    // The finger may lift away from where it last moved: the way there is reported first.
    if (claimerIn(root) != nullptr) moveTowards(root, location, false);
    Node* claimer = claimerIn(root);
    mTouch.previousLocation = mTouch.location;
    mTouch.location = location;
    reset();
    if (claimer == nullptr) return;
    auto keep = claimer->weak_from_this().lock();
    claimer->onTouchEnded(mTouch);
}

void TouchDispatcher::touchCancelled(Node& root) {
    Node* claimer = claimerIn(root);
    reset();
    if (claimer == nullptr) return;
    auto keep = claimer->weak_from_this().lock();
    claimer->onTouchCancelled(mTouch);
}

void TouchDispatcher::reset() {
    mClaimed = false;
    mClaimer.reset();
    mClaimerNode = nullptr;
}

}  // namespace engine
