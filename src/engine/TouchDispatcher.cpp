/*
 * Carries one touch from its start to its end and routes its events to the node that claimed it.
 * touchBegan collects the candidates, offers them the touch and records the claimer; the later
 * events look the claimer up again through claimerIn, which also demands that it still belongs to
 * the given root. End and cancel clear the claim before calling the handler, so the handler
 * already finds the dispatcher free.
 */
#include "engine/TouchDispatcher.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Node.h"

namespace engine {

namespace {
// Lists nodes in drawing order: children with negative z, the node itself, then the other
// children. The split relies on the children being sorted by z order, since the first loop stops
// at the first one that is not negative.
void collectTouchTargets(Node& node, std::vector<std::shared_ptr<Node>>& out) {
    if (!node.isVisible()) return;
    const auto& children = node.getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) collectTouchTargets(*children[i], out);
    if (node.isTouchEnabled()) {
        std::shared_ptr<Node> self = node.weak_from_this().lock();
        // A node not owned by a shared pointer is wrapped in one that points to it but owns
        // nothing, so both kinds fit in one list.
        out.push_back(self ? self : std::shared_ptr<Node>(std::shared_ptr<Node>(), &node));
    }
    for (; i < children.size(); ++i) collectTouchTargets(*children[i], out);
}
}  // namespace

// The result carries no ownership, so the event methods lock the node again before calling its
// handler.
Node* TouchDispatcher::claimerIn(Node& root) const {
    if (!mClaimed) return nullptr;
    // A claimer owned through a shared pointer is checked for life; one that is not (a node on the
    // stack of a test) is taken as it is.
    Node* claimer = mClaimerShared ? mClaimer.lock().get() : mClaimerNode;
    return claimer != nullptr && claimer->getRoot() == &root ? claimer : nullptr;
}

bool TouchDispatcher::bound(const Vec2& location, Vec2& out) const {
    if (!std::isfinite(location.x) || !std::isfinite(location.y)) return false;
    // With the default area, x = 1000 becomes 480 + 64 = 544. The finite check has to come first,
    // since clamping would let NaN through.
    out = {std::clamp(location.x, -AREA_MARGIN, mArea.width + AREA_MARGIN),
           std::clamp(location.y, -AREA_MARGIN, mArea.height + AREA_MARGIN)};
    return true;
}

void TouchDispatcher::touchBegan(Node& root, const Vec2& location, int64_t timeMillis) {
    Vec2 at;
    if (!bound(location, at)) return;
    // Cancelled before mTouch is overwritten, so the old claimer receives its own touch and not
    // the new one.
    if (mClaimed) touchCancelled(root);
    mTouch = Touch{mNextId++, at, at, at, timeMillis, timeMillis};
    std::vector<std::shared_ptr<Node>> targets;
    collectTouchTargets(root, targets);
    for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
        Node* target = it->get();
        // Checked again because the handler of a node in front may have disabled or detached this
        // one since the list was made.
        if (!target->isTouchEnabled() || target->getRoot() != &root) continue;
        if (target->onTouchBegan(mTouch)) {
            mClaimed = true;
            mClaimer = target->weak_from_this();
            // A weak pointer that is expired while the node is plainly alive means that no shared
            // pointer owns the node.
            mClaimerShared = !mClaimer.expired();
            mClaimerNode = target;
            return;
        }
    }
}

void TouchDispatcher::touchMoved(Node& root, const Vec2& location, int64_t timeMillis) {
    Node* claimer = claimerIn(root);
    Vec2 at;
    if (claimer == nullptr || !bound(location, at)) return;
    mTouch.previousLocation = mTouch.location;
    mTouch.location = at;
    mTouch.timeMillis = timeMillis;
    // Keeps a shared node alive until its handler returns, even if the handler removes it from the
    // scene.
    auto keep = claimer->weak_from_this().lock();
    claimer->onTouchMoved(mTouch);
}

void TouchDispatcher::touchEnded(Node& root, const Vec2& location, int64_t timeMillis) {
    // Looked up before reset, which erases the claim.
    Node* claimer = claimerIn(root);
    // A lift at a location that is not finite ends the touch where it last was.
    Vec2 at = mTouch.location;
    bound(location, at);
    mTouch.previousLocation = mTouch.location;
    mTouch.location = at;
    mTouch.timeMillis = timeMillis;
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

// Leaves mTouch as it is, because touchEnded and touchCancelled pass it to the handler after the
// reset.
void TouchDispatcher::reset() {
    mClaimed = false;
    mClaimer.reset();
    mClaimerNode = nullptr;
}

}  // namespace engine
