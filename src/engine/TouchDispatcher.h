#pragma once

#include <memory>

#include "engine/Touch.h"

namespace engine {

class Node;

// Delivers one touch at a time to the nodes of a scene that take touches. A new touch is offered to
// them front first (the reverse of the drawing order; hidden subtrees are skipped); the first whose
// onTouchBegan returns true claims it and alone receives its moves and its end, so nothing behind
// it sees the touch. A touch nobody claims is dropped. A claimer that has left the scene (or been
// destroyed) receives nothing more.
class TouchDispatcher {
public:
    void touchBegan(Node& root, const Vec2& location);
    void touchMoved(Node& root, const Vec2& location);
    void touchEnded(Node& root, const Vec2& location);
    void touchCancelled(Node& root);

    bool hasClaimedTouch() const { return mClaimed; }
    // Forgets the touch in progress without telling anyone.
    void reset();

private:
    Node* claimerIn(Node& root) const;

    bool mClaimed = false;
    std::weak_ptr<Node> mClaimer;
    bool mClaimerShared = false;
    Node* mClaimerNode = nullptr;
    Touch mTouch;
    int mNextId = 1;
};

}  // namespace engine
