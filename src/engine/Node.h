#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Mat4.h"
#include "engine/Vec2.h"

namespace engine {

class Action;
class RenderPass;
class Texture;
struct TextureRegion;
struct Touch;

// A node of the retained scene graph. A parent owns its children; any other reference to a node
// (a record's sprite pointer, a remembered menu item) is a plain non-owning pointer.
//
// Children are kept ordered by z, then by the order in which they were added. A node removed from
// its parent is not destroyed at once: it is handed to the release queue, which the frame loop
// empties after the frame, so that a callback may safely remove the node that is calling it.
//
// Geometry: a node is placed in its parent's space by its position, then rotated (degrees,
// clockwise) and scaled about its anchor point, which is given as a fraction of its content size.
// Drawing order within a parent: children of negative z, the node itself, the other children.
class Node : public std::enable_shared_from_this<Node> {
public:
    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    static std::shared_ptr<Node> create();

    // The engine's kind of node, as `dump` prints it ("Node", "Sprite", "Label", ...).
    virtual const char* typeName() const { return "Node"; }
    // The class that a game gives its own nodes (for example "PlayLayer"); the kind by default.
    virtual std::string className() const { return typeName(); }

    // Children.
    void addChild(std::shared_ptr<Node> child);
    void addChild(std::shared_ptr<Node> child, int z);
    void addChild(std::shared_ptr<Node> child, int z, int tag);
    // Removes a child; with cleanup its actions and timers (and those of its subtree) stop.
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    Node* getChildByTag(int tag) const;
    const std::vector<std::shared_ptr<Node>>& getChildren() const { return mChildren; }
    Node* getParent() const { return mParent; }

    int getTag() const { return mTag; }
    void setTag(int tag) { mTag = tag; }
    int getLocalZOrder() const { return mZOrder; }
    // Changes the drawing order within the parent (re-sorts the parent's children).
    void setLocalZOrder(int z);

    const Vec2& getPosition() const { return mPosition; }
    virtual void setPosition(const Vec2& p) { mPosition = p; }
    void setPosition(float x, float y) { setPosition(Vec2{x, y}); }

    // The anchor point as a fraction of the content size: (0, 0) is the bottom-left corner.
    const Vec2& getAnchorPoint() const { return mAnchorPoint; }
    void setAnchorPoint(const Vec2& anchor) { mAnchorPoint = anchor; }
    const Size& getContentSize() const { return mContentSize; }
    virtual void setContentSize(const Size& size) { mContentSize = size; }

    float getScaleX() const { return mScaleX; }
    float getScaleY() const { return mScaleY; }
    // The uniform scale (the x scale when the two differ).
    float getScale() const { return mScaleX; }
    void setScale(float scale) { mScaleX = mScaleY = scale; }
    void setScale(float sx, float sy) { mScaleX = sx; mScaleY = sy; }
    void setScaleX(float sx) { mScaleX = sx; }
    void setScaleY(float sy) { mScaleY = sy; }
    // Rotation in degrees, clockwise.
    float getRotation() const { return mRotation; }
    void setRotation(float degrees) { mRotation = degrees; }

    bool isVisible() const { return mVisible; }
    void setVisible(bool visible) { mVisible = visible; }
    const Color3B& getColor() const { return mColor; }
    virtual void setColor(const Color3B& color) { mColor = color; }
    uint8_t getOpacity() const { return mOpacity; }
    virtual void setOpacity(uint8_t opacity) { mOpacity = opacity; }

    // Transforms. Node space has its origin at the bottom-left corner of the content.
    Mat4 getNodeToParentTransform() const;
    Mat4 getNodeToWorldTransform() const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    // The content rectangle as it lies in the parent's space (the enclosing axis-aligned box).
    Rect getBoundingBox() const;
    // The position in the space of the root of the tree (design units for a node of a scene).
    Vec2 getWorldPosition() const;
    // The topmost ancestor (the node itself when it has no parent).
    const Node* getRoot() const;

    // Actions. A running action changes this node each frame until it is done or stopped; an
    // action object runs on one node only.
    void runAction(std::shared_ptr<Action> action);
    void stopAction(const Action* action);
    void stopAllActions();
    int getNumberOfRunningActions() const;

    // Timers, found again by their key. Scheduling a key that is already scheduled replaces the
    // old timer. The callback receives the time since it last ran (the interval for a repeating
    // timer). A timer may unschedule itself, or any other, from its callback.
    using TimerCallback = std::function<void(float elapsed)>;
    // Runs every `interval` seconds; with an interval of 0, every frame.
    void schedule(const std::string& key, TimerCallback callback, float interval = 0.0f);
    // Runs once, `delay` seconds from now.
    void scheduleOnce(const std::string& key, TimerCallback callback, float delay);
    void unschedule(const std::string& key);
    void unscheduleAll();
    bool isScheduled(const std::string& key) const;

    // Stops this node's actions and timers and those of all its descendants. Subclasses that own
    // running work extend it and call the base.
    virtual void cleanup();

    // Advances this node's timers, then its actions, by dt seconds (the scheduler calls it).
    void advanceTimersAndActions(double dt);
    bool hasTimersOrActions() const { return !mTimers.empty() || !mActions.empty(); }

    // Drawing: visits the subtree in drawing order; `draw` is the node's own part.
    void visit(RenderPass& pass, const Mat4& parentTransform);
    virtual void draw(RenderPass& pass, const Mat4& transform);

    // Touch. A node that takes touches says so with isTouchEnabled; the touch dispatcher offers a
    // new touch to such nodes front first, and the first whose onTouchBegan returns true receives
    // the moves and the end of that touch.
    bool isTouchEnabled() const { return mTouchEnabled; }
    virtual bool onTouchBegan(const Touch& touch);
    virtual void onTouchMoved(const Touch& touch);
    virtual void onTouchEnded(const Touch& touch);
    virtual void onTouchCancelled(const Touch& touch);

    // Hands a removed node to the release queue; drainReleaseQueue destroys what nobody else holds.
    static void releaseLater(std::shared_ptr<Node> node);
    static void drainReleaseQueue();

protected:
    void setTouchEnabledFlag(bool enabled) { mTouchEnabled = enabled; }
    // Draws a region of a texture over a rectangle of node space, tinted by the node's colour and
    // faded by its opacity: the quad of every node that shows a picture or a text. Without a
    // rectangle it covers the content size.
    void drawTexture(RenderPass& pass, const Mat4& transform, const Texture& texture) const;
    void drawTexture(RenderPass& pass, const Mat4& transform, const Texture& texture, const Rect& rect,
                     const TextureRegion& region) const;

private:
    struct Timer;

    void sortChildren();
    void addTimer(const std::string& key, TimerCallback callback, float interval, bool once);

    Node* mParent = nullptr;
    std::vector<std::shared_ptr<Node>> mChildren;
    int mTag = -1;
    int mZOrder = 0;
    unsigned mArrival = 0;  // insertion order among siblings, for stable z sorting
    unsigned mNextArrival = 0;
    Vec2 mPosition;
    Vec2 mAnchorPoint;
    Size mContentSize;
    float mScaleX = 1.0f;
    float mScaleY = 1.0f;
    float mRotation = 0.0f;
    bool mVisible = true;
    Color3B mColor;
    uint8_t mOpacity = 255;
    bool mTouchEnabled = false;
    std::vector<std::shared_ptr<Action>> mActions;
    std::vector<std::shared_ptr<Timer>> mTimers;
};

}  // namespace engine
