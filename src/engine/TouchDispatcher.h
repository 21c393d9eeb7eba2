#pragma once

#include <cstdint>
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
// Each event reaches the claimer once, as it came: a claimer that follows the finger's way (the
// stroke) reads it from the touch's previous and current locations, and no points are made up in
// between, since a straight chord between two events is not where a fast finger went.
//
// Locations are bounded first: a point with a coordinate that is not finite is dropped (a lift
// there ends the touch where it last was), and the others are clamped to the area given by
// setArea, widened by AREA_MARGIN on every side, so that no handler sees wild values (a touch
// reported a billion units away, or from a surface of a bogus size).
class TouchDispatcher {
public:
    // How far, in design units, a location may lie outside the area: more than a hit box, so that
    // a finger slightly off the screen's edge still drags as it did.
    static constexpr float AREA_MARGIN = 64.0f;

    // The surface in design units (bottom-left at the origin); 480 x 800 until set.
    void setArea(const Size& area) { mArea = area; }
    const Size& getArea() const { return mArea; }
    // The location clamped to the widened area; false (and `out` untouched) when it is not finite.
    bool bound(const Vec2& location, Vec2& out) const;

    // `timeMillis`: when the event happened, in the milliseconds of the backend's event clock.
    void touchBegan(Node& root, const Vec2& location, int64_t timeMillis = 0);
    void touchMoved(Node& root, const Vec2& location, int64_t timeMillis = 0);
    void touchEnded(Node& root, const Vec2& location, int64_t timeMillis = 0);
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
    Size mArea{480.0f, 800.0f};
};

}  // namespace engine
