#pragma once

#include "engine/Vec2.h"
#include "level/LevelData.h"
#include "level/LevelGrid.h"

// The finger's way between two touch events, and how it came there.
struct tFingerWay {
    engine::Vec2 before;          // the last point of the way before: its last stop, or its start
    // How far the finger goes in one event, as far as known: the length of the way before, less
    // what this event's earlier stops have used of it; 0 when unknown.
    float previousLength = 0.0f;
    engine::Vec2 from;            // where the finger was at the last event (or its last stop)
    engine::Vec2 to;              // where it is now
};

// Where the finger is taken to have stopped on its way from one touch event to the next.
struct tTraceStop {
    tDotData* dot = nullptr;  // the dot reached; null when the way reaches no further dot
    engine::Vec2 point;       // the dot's centre, where the way goes on from
};

// Follows the finger between two touch events. A touch screen reports the finger only now and
// then (once a frame, or less on a loaded machine), so a fast swipe arrives as points tens of
// units apart, and the straight chord between two of them cuts every corner the finger turned.
// Given where the finger was, where it is now and the dot the stroke waits at, this says which dot
// the finger reached first on that way, as if it had stopped there:
//
// - A dot whose hit box the chord enters, when a line joins it to the waiting dot (the same dots a
//   touch lands on). Boxes are the play scene's boxes, not widened: the gaps between boxes are
//   what keeps a line that passes near a dot from taking it, and a widened box would let a knight's
//   move line take the dot beside it.
// - A bend the chord cut: the finger was on a line from the waiting dot (within LINE_CORRIDOR of
//   it) and is now on a line that leaves the dot at the far end of that line (or one more dot on),
//   without having come through that dot's box. The finger went round the corner, so it passed
//   that dot. A bend must fit better than the finger simply following a line from the waiting
//   dot, and of bends that fit as well the shorter way round wins. It is preferred to a dot the
//   chord enters only when the finger was nearer to the bend's line than to the line the chord
//   would take; a finger on the waiting dot itself (as after each stop) takes the chord.
// - A turn on the dot at the end of a line from the waiting dot: the finger was heading along the
//   line towards that dot (from `before` to `from`, or it sat on the waiting dot), and now the
//   chord runs back along the line (or on only a little way after a step a third longer, or onto
//   a line that leaves that dot at a sharp angle), where a finger that kept its speed
//   (`previousLength`, or the chord when longer) had time to enter the dot's box and come back,
//   give or take a box's side for a change of speed. A turn in the event before is found once
//   the finger runs back, measured at its present speed: the first move of a touch has no speed
//   to compare with.
//
// Nothing here changes the level: the caller moves the stroke, asks again from the stop's point
// with the same end, and stops asking when no dot is reached (or after MAX_STOPS_PER_MOVE).
class StrokeTracer {
public:
    StrokeTracer() = delete;

    // How far from a line, at screen scale 1, a finger still counts as following it: half a hit
    // box, the same room a touch has around a dot.
    static constexpr float LINE_CORRIDOR = LevelGrid::HIT_BOX_SIZE * 0.5f;
    // The most stops one move event yields; a finger crosses far fewer dots between two events.
    static constexpr int MAX_STOPS_PER_MOVE = 32;

    // The first dot the finger reached on its way, with the stroke waiting at `current` (a way
    // whose `before` equals `from` has no known heading). No stop for no current dot, for points
    // that are not finite, or when the way reaches nothing; a dot whose box holds `from` is where
    // the finger already was.
    static tTraceStop nextStop(const LevelData& level, const tDotData* current, const tFingerWay& way, float sm);

    // The distance from a point to a segment.
    static float distanceToSegment(const engine::Vec2& p, const engine::Vec2& a, const engine::Vec2& b);
    // Where, as a fraction of the way from `a` to `b`, the segment first enters the open square of
    // side `side` around `centre`; negative when it does not.
    static float entryIntoBox(const engine::Vec2& a, const engine::Vec2& b, const engine::Vec2& centre, float side);
};
