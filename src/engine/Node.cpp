/*
 * Keeps a tree of nodes in drawing order, composes their transforms up the parent chain, advances
 * their timers and actions, and draws subtrees through a RenderPass. Children are held by shared
 * pointers while the link back to the parent is raw, so the code that detaches a child also resets
 * that link. Detached nodes wait in one process-wide queue until drainReleaseQueue runs. Timers
 * and actions are flagged when they are removed, which is how a loop over a copied list knows to
 * skip them.
 */
#include "engine/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/Action.h"
#include "engine/RenderPass.h"

namespace engine {

namespace {
std::vector<std::shared_ptr<Node>>& releaseQueue() {
    // Never destroyed, like the scene runner (SceneRunner::current): a node still queued at exit is
    // not torn down during static destruction.
    static auto* const queue = new std::vector<std::shared_ptr<Node>>();
    return *queue;
}

// Timer periods are compared with a little slack, so that a period made of whole frames (0.2 s of
// 1/30 s frames) ends on its last frame despite rounding.
constexpr double TIME_SLACK = 1e-6;
}  // namespace

struct Node::Timer {
    std::string key;
    TimerCallback callback;
    double interval = 0.0;
    double elapsed = 0.0;
    bool once = false;
    // Outlives membership in mTimers: a loop holding a copy of the list sees through this flag
    // that the timer was removed.
    bool cancelled = false;
};

Node::Node() = default;

Node::~Node() {
    // A child held elsewhere can outlive its parent, so its raw parent pointer must not be left
    // dangling.
    for (auto& child : mChildren) child->mParent = nullptr;
    for (auto& action : mActions) action->markStopped();
}

std::shared_ptr<Node> Node::create() { return std::make_shared<Node>(); }

void Node::addChild(std::shared_ptr<Node> child) { addChild(std::move(child), 0); }

void Node::addChild(std::shared_ptr<Node> child, int z) {
    if (!child) return;
    // Read before the move below, since function arguments have no fixed evaluation order and
    // child could already be empty.
    const int tag = child->mTag;
    addChild(std::move(child), z, tag);
}

void Node::addChild(std::shared_ptr<Node> child, int z, int tag) {
    // A node that already has a parent is ignored, not moved; it must be removed from the old
    // parent first.
    if (!child || child->mParent != nullptr || child.get() == this) return;
    child->mParent = this;
    child->mZOrder = z;
    child->mTag = tag;
    child->mArrival = mNextArrival++;
    mChildren.push_back(child);
    sortChildren();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (child == nullptr) return;
    auto it = std::find_if(mChildren.begin(), mChildren.end(),
                           [child](const std::shared_ptr<Node>& c) { return c.get() == child; });
    if (it == mChildren.end()) return;
    // Keeps the node alive once the list drops its reference, because cleanup and the release
    // queue still need it.
    std::shared_ptr<Node> keep = *it;
    mChildren.erase(it);
    keep->mParent = nullptr;
    if (cleanup) keep->cleanup();
    releaseLater(std::move(keep));
}

void Node::removeChildByTag(int tag, bool cleanup) { removeChild(getChildByTag(tag), cleanup); }

void Node::removeAllChildren(bool cleanup) {
    // The list is emptied first, so a cleanup override that looks at or changes this node's
    // children does not disturb the loop.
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

// The rightmost factor applies to a point first: anchor shift, then scale, rotation and position.
// With position (100, 50), scale 2, size 40 x 20 and anchor (0.5, 0.5), the corner (0, 0) goes to
// (-20, -10), then (-40, -20), then (60, 30), while the anchor itself lands on (100, 50).
Mat4 Node::getNodeToParentTransform() const {
    Mat4 t = Mat4::translation(mPosition.x, mPosition.y);
    if (mRotation != 0.0f) t = t * Mat4::rotationClockwise(mRotation);
    if (mScaleX != 1.0f || mScaleY != 1.0f) t = t * Mat4::scaling(mScaleX, mScaleY);
    const float ax = mAnchorPoint.x * mContentSize.width;
    const float ay = mAnchorPoint.y * mContentSize.height;
    if (ax != 0.0f || ay != 0.0f) t = t * Mat4::translation(-ax, -ay);
    return t;
}

Mat4 Node::getNodeToWorldTransform() const {
    Mat4 t = getNodeToParentTransform();
    // Ancestors multiply from the left, so a point passes through the nearest parent first and the
    // root last.
    for (const Node* p = mParent; p != nullptr; p = p->mParent) t = p->getNodeToParentTransform() * t;
    return t;
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().transformPoint(nodePoint);
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    // Inverse of the 2D affine part: [a c tx; b d ty].
    const Mat4 t = getNodeToWorldTransform();
    const float a = t.m[0], b = t.m[1], c = t.m[4], d = t.m[5], tx = t.m[12], ty = t.m[13];
    const float det = a * d - b * c;
    // A scale of 0 on either axis flattens the node, so no inverse exists and a default point is
    // returned.
    if (det == 0.0f) return {};
    const float px = worldPoint.x - tx;
    const float py = worldPoint.y - ty;
    // For scale 2 at (100, 50), the world point (140, 70) gives px 40, py 20 and det 4, hence the
    // node point (20, 10).
    return {(d * px - c * py) / det, (-b * px + a * py) / det};
}

Rect Node::getBoundingBox() const {
    const Mat4 t = getNodeToParentTransform();
    const Vec2 corners[4] = {t.transformPoint({0, 0}),
                             t.transformPoint({mContentSize.width, 0}),
                             t.transformPoint({mContentSize.width, mContentSize.height}),
                             t.transformPoint({0, mContentSize.height})};
    // All four corners are needed because rotation or a negative scale can make any of them the
    // extreme; a 40 x 20 node turned by 90 degrees gives a box about 20 wide and 40 high.
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

Vec2 Node::getWorldPosition() const {
    // The position is already in the parent's space, so this node's own rotation, scale and anchor
    // must stay out of it.
    return mParent != nullptr ? mParent->convertToWorldSpace(mPosition) : mPosition;
}

const Node* Node::getRoot() const {
    const Node* n = this;
    while (n->mParent != nullptr) n = n->mParent;
    return n;
}

void Node::runAction(std::shared_ptr<Action> action) {
    if (!action) return;
    action->start(this);
    mActions.push_back(std::move(action));
}

void Node::stopAction(const Action* action) {
    auto it = std::find_if(mActions.begin(), mActions.end(),
                           [action](const std::shared_ptr<Action>& a) { return a.get() == action; });
    if (it == mActions.end()) return;
    (*it)->markStopped();
    mActions.erase(it);
}

void Node::stopAllActions() {
    std::vector<std::shared_ptr<Action>> old;
    old.swap(mActions);
    for (auto& action : old) action->markStopped();
}

int Node::getNumberOfRunningActions() const { return static_cast<int>(mActions.size()); }

void Node::addTimer(const std::string& key, TimerCallback callback, float interval, bool once) {
    // Also cancels the old timer, so a loop still holding it will not fire it after the
    // replacement.
    unschedule(key);
    auto timer = std::make_shared<Timer>();
    timer->key = key;
    timer->callback = std::move(callback);
    // A negative interval becomes 0, which for a repeating timer means every call.
    timer->interval = std::max(0.0f, interval);
    timer->once = once;
    mTimers.push_back(std::move(timer));
}

void Node::schedule(const std::string& key, TimerCallback callback, float interval) {
    addTimer(key, std::move(callback), interval, false);
}

void Node::scheduleOnce(const std::string& key, TimerCallback callback, float delay) {
    addTimer(key, std::move(callback), delay, true);
}

void Node::unschedule(const std::string& key) {
    auto it = std::find_if(mTimers.begin(), mTimers.end(),
                           [&key](const std::shared_ptr<Timer>& t) { return t->key == key; });
    if (it == mTimers.end()) return;
    (*it)->cancelled = true;
    mTimers.erase(it);
}

void Node::unscheduleAll() {
    // The flags must be set before the list is cleared, for any loop still working on a copy.
    for (auto& timer : mTimers) timer->cancelled = true;
    mTimers.clear();
}

bool Node::isScheduled(const std::string& key) const {
    return std::any_of(mTimers.begin(), mTimers.end(),
                       [&key](const std::shared_ptr<Timer>& t) { return t->key == key; });
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAll();
    for (auto& child : mChildren) child->cleanup();
}

void Node::advanceTimersAndActions(double dt) {
    // Work on copies: a callback may schedule, unschedule, run or stop anything, including itself.
    if (!mTimers.empty()) {
        // The copy shares the Timer objects, so cancelling one still shows here; a timer added by
        // a callback first runs in the next call.
        const std::vector<std::shared_ptr<Timer>> timers = mTimers;
        for (const auto& timer : timers) {
            if (timer->cancelled) continue;
            timer->elapsed += dt;
            if (timer->once) {
                if (timer->elapsed + TIME_SLACK < timer->interval) continue;
                const auto elapsed = static_cast<float>(timer->elapsed);
                // Removed before the callback runs, so that the callback can schedule the same key
                // again without losing the new timer. The local copy keeps this timer and its key
                // alive meanwhile.
                unschedule(timer->key);
                timer->callback(elapsed);
            } else if (timer->interval <= 0.0) {
                const auto elapsed = static_cast<float>(timer->elapsed);
                timer->elapsed = 0.0;
                timer->callback(elapsed);
            } else {
                // Catches up after a long frame: with interval 0.1 and 0.25 elapsed the callback
                // runs twice and 0.05 is carried over. A callback that unschedules its own timer
                // ends the loop.
                while (!timer->cancelled && timer->elapsed + TIME_SLACK >= timer->interval) {
                    // The slack lets a timer fire slightly early, which would otherwise leave a
                    // tiny negative remainder.
                    timer->elapsed = std::max(0.0, timer->elapsed - timer->interval);
                    auto callback = timer->callback;  // the timer may be replaced while it runs
                    callback(static_cast<float>(timer->interval));
                }
            }
        }
    }
    if (!mActions.empty()) {
        // Copied after the timers have run, so an action started by a timer callback is stepped in
        // this same call, while one started by another action's step waits for the next.
        const std::vector<std::shared_ptr<Action>> actions = mActions;
        for (const auto& action : actions) {
            if (action->isStopped()) continue;
            action->step(dt);
            // An action stopped during its own step has already left the list.
            if (action->isDone() && !action->isStopped()) stopAction(action.get());
        }
    }
}

void Node::visit(RenderPass& pass, const Mat4& parentTransform) {
    if (!mVisible) return;
    const Mat4 transform = parentTransform * getNodeToParentTransform();
    size_t i = 0;
    // Relies on mChildren being sorted by z: the negative ones come first, and i carries over to
    // the loop after draw.
    for (; i < mChildren.size() && mChildren[i]->mZOrder < 0; ++i) mChildren[i]->visit(pass, transform);
    draw(pass, transform);
    for (; i < mChildren.size(); ++i) mChildren[i]->visit(pass, transform);
}

void Node::draw(RenderPass&, const Mat4&) {}

void Node::drawTexture(RenderPass& pass, const Mat4& transform, const Texture& texture) const {
    const Size& size = getContentSize();
    drawTexture(pass, transform, texture, Rect{0, 0, size.width, size.height}, TextureRegion{});
}

void Node::drawTexture(RenderPass& pass, const Mat4& transform, const Texture& texture, const Rect& rect,
                       const TextureRegion& region) const {
    const Color3B& c = getColor();
    pass.drawTexture(texture, transform, rect, region, Color4B{c.r, c.g, c.b, getOpacity()});
}

bool Node::onTouchBegan(const Touch&) { return false; }
void Node::onTouchMoved(const Touch&) {}
void Node::onTouchEnded(const Touch&) {}
void Node::onTouchCancelled(const Touch&) {}

// Arrival numbers grow with each added child and stay fixed, so they settle equal z. If A was
// added before B, raising A to z 1 and back to 0 puts it before B again.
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
        // Swapped out because a destructor may queue more nodes, and the queue must not grow while
        // it is being cleared.
        batch.swap(releaseQueue());
        batch.clear();
    }
}

}  // namespace engine
