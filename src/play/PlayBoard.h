#pragma once

#include <memory>
#include <span>

#include "engine/Color.h"
#include "engine/Vec2.h"
#include "rules/StrokeState.h"

namespace engine {
class Action;
struct Mat4;
class Sprite;
struct Touch;
}  // namespace engine

class LevelData;
class PlayLayer;

// The play scene's board: the figure the stroke is drawn on, the stroke itself, the finger's
// marker, and the touches that become steps of the stroke. The stroke rules decide every step;
// the board adds the animations, the sounds, the vibration and the sign of a refused move, and
// tells the layer when the level is cleared or lost. Its nodes are children of the play layer,
// which it is made for and does not outlive.
class PlayBoard {
public:
    // A refused move: the tracking line shows in this colour for this long while the waiting dot
    // shakes sideways by this much.
    static constexpr engine::Color4F REFUSED_LINE_COLOR{1.0f, 0.15f, 0.15f, 0.8f};
    static constexpr float REFUSAL_FLASH_TIME = 0.4f;
    static constexpr float REFUSAL_SHAKE = 5.0f;

    PlayBoard(PlayLayer& layer, LevelData& level);

    // The finger's marker, added to the layer; false when its picture cannot be made.
    bool addTouchMarker();
    // Clears the stroke, the refusal sign and the marker.
    void reset();
    // A cleared or lost level: the stroke stops where it is (a custom level may take its path as
    // its solution) and the marker hides.
    void stop();

    StrokeState& stroke() { return mStroke; }
    const StrokeState& stroke() const { return mStroke; }
    const engine::Sprite* getTouchMarker() const { return mTouchMarker; }
    bool isRefusalShown() const { return mIsRefusalShown; }

    bool touchBegan(const engine::Touch& touch);
    void touchMoved(const engine::Touch& touch);
    void touchEnded(const engine::Touch& touch);
    // One step of the stroke for a move (ended false) or the end (ended true) of the touch.
    void touchMovesOrEnded(const engine::Touch& touch, bool ended);
    // The dots the finger passed since the touch's previous location (StrokeTracer), each given
    // to the layer's onTouchMovesOrEnded as a move that stopped on it, before the touch itself.
    void reachDotsOnTheWay(const engine::Touch& touch);

    // The level's lines and the tracking line, red while a refusal shows.
    void draw(const engine::Mat4& transform);

    // Hit tests of the stroke.
    tDotData* getSelectedFirstDot(const engine::Vec2& point) const;
    tDotData* getSelectedNextDot(const engine::Vec2& point) const;
    // Applies the line rules to a move; on success the pass is counted and the line returned.
    tLineData* getDrawingLine(int fromIdx, int toIdx);
    // The pulse, click and vibration of a reached dot.
    void doEffectOnTouchDot(tDotData* dot);

private:
    // The sign of a refused move: the tracking line flashes red and the waiting dot shakes.
    void showRefusal();
    void stopShake();
    // On lift, the tracking line's end and the finger marker go back to the dot the stroke waits at.
    void returnToWaitingDot();
    // Turns the arrows of the direction lines that the green dot just flipped.
    void animateFlips(std::span<const tFlip> flips);
    // Moves and turns the O and X marks of two lines that just swapped.
    void animateSwap(const tDotEffect& effect);

    PlayLayer& mLayer;
    LevelData& mLevel;
    // The player's stroke over the level: the dot it waits at and the path so far.
    StrokeState mStroke;
    engine::Sprite* mTouchMarker = nullptr;
    // The touch whose way reachDotsOnTheWay follows, the last point of its last event's way before
    // the touch's location (its last stop, or its start) and that way's length.
    int mFingerTouchId = 0;
    engine::Vec2 mFingerBefore;
    float mFingerWayLength = 0.0f;
    // The refusal sign: shown now, the dot it was shown for (until the finger leaves it), and the
    // shake running on the waiting dot's sprite.
    bool mIsRefusalShown = false;
    const tDotData* mRefusedDot = nullptr;
    std::shared_ptr<engine::Action> mShake;
    engine::Sprite* mShakenSprite = nullptr;
    engine::Vec2 mShakenHome;
};
