#pragma once

#include <memory>
#include <vector>

#include "engine/Vec2.h"

namespace engine {

// A node of the retained scene graph. A parent owns its children; any other reference to a node
// (a record's sprite pointer, a remembered menu item) is a plain non-owning pointer.
//
// Children are kept ordered by z, then by the order in which they were added. A node removed from
// its parent is not destroyed at once: it is handed to the release queue, which the frame loop
// empties after the frame, so that a callback may safely remove the node that is calling it.
class Node : public std::enable_shared_from_this<Node> {
public:
    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    static std::shared_ptr<Node> create();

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

    // Stops this node's actions and timers and those of all its descendants. Subclasses that own
    // running work extend it and call the base.
    virtual void cleanup();

    // Hands a removed node to the release queue; drainReleaseQueue destroys what nobody else holds.
    static void releaseLater(std::shared_ptr<Node> node);
    static void drainReleaseQueue();

protected:
    // Called after the node became a child of a parent that is part of the running scene, and
    // before it leaves it. The base does nothing.
    virtual void onAddedToParent() {}

private:
    void sortChildren();

    Node* mParent = nullptr;
    std::vector<std::shared_ptr<Node>> mChildren;
    int mTag = -1;
    int mZOrder = 0;
    unsigned mArrival = 0;  // insertion order among siblings, for stable z sorting
    unsigned mNextArrival = 0;
    Vec2 mPosition;
};

}  // namespace engine
