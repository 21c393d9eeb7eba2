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
//
// Moves are resampled: when the finger jumps further than MAX_MOVE_STEP between two events (a fast
// swipe, or a loaded machine that delivers few events), the claimer receives evenly spaced moves
// along the segment in between, so that consecutive events it sees, the end included, are never
// further apart than that. A stroke therefore meets every dot the finger crossed, whatever the
// event rate.
class TouchDispatcher {
public:
    // Longest distance, in design units, between two consecutive events a claimer receives. Well
    // under the smallest hit box the game uses, so a segment crossing a box has a sample inside.
    static constexpr float MAX_MOVE_STEP = 5.0f;

    void touchBegan(Node& root, const Vec2& location);
    void touchMoved(Node& root, const Vec2& location);
    void touchEnded(Node& root, const Vec2& location);
    void touchCancelled(Node& root);

    bool hasClaimedTouch() const { return mClaimed; }
    // Forgets the touch in progress without telling anyone.
    void reset();

private:
    Node* claimerIn(Node& root) const;
    // Delivers moves from the last location towards `target`: the points in between at most
    // MAX_MOVE_STEP apart, and `target` itself when `reachTarget`. Stops when the claimer goes (a
    // handler may remove it or replace the scene). False when it went.
    bool moveTowards(Node& root, const Vec2& target, bool reachTarget);

    bool mClaimed = false;
    std::weak_ptr<Node> mClaimer;
    bool mClaimerShared = false;
    Node* mClaimerNode = nullptr;
    Touch mTouch;
    int mNextId = 1;
};

}  // namespace engine
