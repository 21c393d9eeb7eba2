#include "play/PlayBoard.h"

#include <algorithm>

#include "app/MyGame.h"
#include "engine/BackInOutEasing.h"
#include "engine/MoveTo.h"
#include "engine/Renderer.h"
#include "engine/RotateBy.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "engine/Utils.h"
#include "play/PlayLayer.h"
#include "play/PlayLayout.h"
#include "rules/StrokeRules.h"
#include "rules/StrokeTracer.h"

namespace {

const char* const REFUSAL_TIMER = "cbEndRefusal";

// The line's direction from its dot1 point to its dot2 point, as the arrow pictures are turned.
float lineAngle(const LevelData& level, const tLineData& line) {
    const tDotData* from = level.findDotByIdx(line.dot1);
    const tDotData* to = level.findDotByIdx(line.dot2);
    if (from == nullptr || to == nullptr) return 0.0f;
    return MyGame::getAngle(LevelEditorLayer::getDotPointByPos(from->pos),
                            LevelEditorLayer::getDotPointByPos(to->pos));
}

}  // namespace

PlayBoard::PlayBoard(PlayLayer& layer, LevelData& level) : mLayer(layer), mLevel(level), mStroke(level) {}

bool PlayBoard::addTouchMarker() {
    auto marker = engine::Sprite::create(MyGame::getSprFileName("dot_normal"));
    if (!marker) return false;
    marker->setColor(PlayLayout::TOUCH_MARKER_COLOR);
    mTouchMarker = marker.get();
    mLayer.addChild(marker, PlayLayout::Z_TOUCH_MARKER);
    return true;
}

void PlayBoard::reset() {
    stopShake();
    mIsRefusalShown = false;
    mRefusedDot = nullptr;
    mStroke.clear();
    if (mTouchMarker != nullptr) mTouchMarker->setVisible(false);
    mLayer.mIsTracking = false;
}

void PlayBoard::stop() {
    mStroke.stop();  // the path stays: a custom level may take it as its solution
    if (mTouchMarker != nullptr) mTouchMarker->setVisible(false);
}

void PlayBoard::draw(const engine::Mat4& transform) {
    engine::Renderer& renderer = engine::Renderer::current();
    renderer.pushMatrix();
    renderer.loadMatrix(transform);
    mLayer.drawConnectedLines();
    if (mLayer.mIsTracking && mIsRefusalShown) {
        Utils::drawSolidLine(mLayer.mTrackingStartPt, mLayer.mTrackingEndPt, MyGame::getSm() * 3.0f,
                             REFUSED_LINE_COLOR);
    } else {
        mLayer.drawTrackingLine();
    }
    renderer.popMatrix();
}

tDotData* PlayBoard::getSelectedFirstDot(const engine::Vec2& point) const {
    return StrokeRules::hitTestDot(mLevel, point, MyGame::getSm());
}

tDotData* PlayBoard::getSelectedNextDot(const engine::Vec2& point) const {
    return StrokeRules::reachableDot(mLevel, mStroke.current(), point, MyGame::getSm());
}

tLineData* PlayBoard::getDrawingLine(int fromIdx, int toIdx) { return StrokeRules::drawLine(mLevel, fromIdx, toIdx); }

void PlayBoard::doEffectOnTouchDot(tDotData* dot) {
    if (dot == nullptr || dot->sprite == nullptr) return;
    SolutionPlayback::pulse(dot->sprite, 1.5f, 0.5f);
    MyGame::playEffectForButton();
    MyGame::playVibrate();
}

bool PlayBoard::touchBegan(const engine::Touch& touch) {
    // The touch is always claimed, so that its moves and its end come here.
    if (mLayer.isLevelEnded()) return true;
    if (mStroke.isDrawing()) {
        // A new finger continues the stroke from where it waits.
        mLayer.onTouchMovesOrEnded(touch, false);
        return true;
    }
    tDotData* dot = getSelectedFirstDot(touch.getLocation());
    if (dot == nullptr) return true;

    mStroke.begin(dot);
    doEffectOnTouchDot(dot);
    mLayer.mTrackingStartPt = LevelEditorLayer::getDotPointByPos(dot->pos);
    mLayer.mTrackingEndPt = mLayer.mTrackingStartPt;
    mLayer.mIsTracking = true;
    mLayer.showInitDotLabel(dot);

    if (mLayer.mPlayback.isShowing()) mLayer.mPlayback.onStrokeBegun(dot->idx, mLayer.guideSolution());
    mLayer.showNextSolution();
    return true;
}

void PlayBoard::touchMoved(const engine::Touch& touch) {
    if (mLayer.isLevelEnded()) return;
    reachDotsOnTheWay(touch);
    if (mLayer.isLevelEnded()) return;
    mLayer.onTouchMovesOrEnded(touch, false);
}

void PlayBoard::touchEnded(const engine::Touch& touch) {
    if (mLayer.isLevelEnded()) return;
    reachDotsOnTheWay(touch);
    if (mLayer.isLevelEnded()) return;
    mLayer.onTouchMovesOrEnded(touch, true);
}

void PlayBoard::reachDotsOnTheWay(const engine::Touch& touch) {
    // The way of the event before gives the finger's heading and speed; a new touch has none.
    tFingerWay way;
    const bool sameTouch = touch.id == mFingerTouchId;
    way.before = sameTouch ? mFingerBefore : touch.previousLocation;
    way.previousLength = sameTouch ? mFingerWayLength : 0.0f;
    way.from = touch.previousLocation;
    way.to = touch.location;
    mFingerTouchId = touch.id;
    mFingerWayLength = 0.0f;
    engine::Touch stopped = touch;
    for (int i = 0; i < StrokeTracer::MAX_STOPS_PER_MOVE && mStroke.isDrawing() && !mLayer.isLevelEnded(); ++i) {
        const tTraceStop stop = StrokeTracer::nextStop(mLevel, mStroke.current(), way, MyGame::getSm());
        if (stop.dot == nullptr) break;
        const float leg = (stop.point - way.from).length();
        mFingerWayLength += leg;
        way.previousLength = std::max(0.0f, way.previousLength - leg);
        way.before = way.from;
        way.from = stop.point;
        stopped.location = stop.point;
        mLayer.onTouchMovesOrEnded(stopped, false);
        stopped.previousLocation = stop.point;
    }
    // A finger still in the box of its last stop has not passed that dot's centre yet: the stop
    // says nothing of its heading, and the event's own chord does; nor did the finger go to the
    // centre and back, which the way through the stops counts.
    const float lastLeg = (touch.location - way.from).length();
    mFingerWayLength += lastLeg;
    const bool inLastStop = way.from != touch.previousLocation &&
                            StrokeRules::hitTestDot(mLevel, touch.location, MyGame::getSm()) != nullptr;
    if (inLastStop) mFingerWayLength = std::max((touch.location - touch.previousLocation).length(), mFingerWayLength - 2.0f * lastLeg);
    mFingerBefore = inLastStop ? touch.previousLocation : way.from;
}

void PlayBoard::touchMovesOrEnded(const engine::Touch& touch, bool ended) {
    const engine::Vec2 p = touch.getLocation();
    mLayer.mTrackingEndPt = p;
    if (mTouchMarker != nullptr) {
        mTouchMarker->setPosition(p);
        mTouchMarker->setVisible(true);
    }
    if (!mStroke.isDrawing()) return;

    // Any dot under the finger: the stroke rules say whether the move is taken, refused by the
    // line's rules or along a used-up line (both shown alike), or not a move along any line.
    tDotData* next = getSelectedFirstDot(p);
    const tStrokeStep step = next != nullptr && next != mStroke.current() ? mStroke.moveTo(next) : tStrokeStep{};
    if (step.outcome != STEP_ACCEPTED) {
        // The board shows a refusal once for each time the finger arrives on the refused dot.
        const bool refused = StrokeState::isRefusal(step.outcome);
        if (refused && next != mRefusedDot) showRefusal();
        mRefusedDot = refused ? next : nullptr;
        // After three resets, a finger lifted where the stroke cannot go on loses the game.
        if (ended && step.outcome != STEP_REFUSED && MyGame::isMasterMode() && mLayer.getFailedCnt() > PlayHud::MAX_FAILED_CNT - 1) {
            mLayer.doGameOver();
            return;
        }
        if (ended) returnToWaitingDot();
        return;
    }
    mRefusedDot = nullptr;

    doEffectOnTouchDot(step.dot);
    animateFlips(step.flipped);
    animateSwap(step.effect);
    // After a warp the stroke goes on from the partner.
    mLayer.mTrackingStartPt = LevelEditorLayer::getDotPointByPos(mStroke.current()->pos);

    if (step.completed) {
        mLayer.doLevelClear();
        return;
    }
    if (mLayer.mPlayback.isShowing()) mLayer.mPlayback.onStrokeMoved(mStroke.path(), mLayer.guideSolution());
    mLayer.showNextSolution();
    if (ended) returnToWaitingDot();
}

void PlayBoard::showRefusal() {
    mIsRefusalShown = true;
    mLayer.scheduleOnce(REFUSAL_TIMER, [this](float) { mIsRefusalShown = false; }, REFUSAL_FLASH_TIME);
    const tDotData* waiting = mStroke.current();
    engine::Sprite* sprite = waiting != nullptr ? waiting->sprite : nullptr;
    if (sprite == nullptr) return;
    stopShake();
    const engine::Vec2 home = LevelEditorLayer::getDotPointByPos(waiting->pos);
    auto to = [&](float dx) { return engine::MoveTo::create(REFUSAL_FLASH_TIME / 8.0f, home + engine::Vec2(dx, 0.0f)); };
    mShake = engine::Sequence::create({to(REFUSAL_SHAKE), to(-REFUSAL_SHAKE), to(REFUSAL_SHAKE * 0.5f), to(0.0f)});
    mShakenSprite = sprite;
    mShakenHome = home;
    sprite->runAction(mShake);
}

void PlayBoard::stopShake() {
    if (mShakenSprite != nullptr && mShake) {
        mShakenSprite->stopAction(mShake.get());
        mShakenSprite->setPosition(mShakenHome);
    }
    mShake.reset();
    mShakenSprite = nullptr;
}

void PlayBoard::returnToWaitingDot() {
    if (!mStroke.isDrawing()) return;
    // The finger is gone; the line and the marker show where the next touch goes on from.
    mLayer.mTrackingEndPt = mLayer.mTrackingStartPt;
    if (mTouchMarker != nullptr) mTouchMarker->setPosition(mLayer.mTrackingStartPt);
    mRefusedDot = nullptr;
}

void PlayBoard::animateFlips(std::span<const tFlip> flips) {
    for (const tFlip& flip : flips) {
        engine::Sprite* arrow = flip.line->sprite;
        if (arrow != nullptr) arrow->runAction(engine::RotateBy::create(0.2f, 180.0f));
    }
}

void PlayBoard::animateSwap(const tDotEffect& effect) {
    if (effect.swappedO == nullptr || effect.swappedX == nullptr) return;
    // The rules have exchanged the lines' marks: the former X line (now open) holds the O mark,
    // the former O line (now closed) the X mark. Each mark travels to the other's place.
    const tLineData& formerO = *effect.swappedO;
    const tLineData& formerX = *effect.swappedX;
    engine::Sprite* oMark = formerX.sprite;
    engine::Sprite* xMark = formerO.sprite;
    if (oMark == nullptr || xMark == nullptr) return;
    const engine::Vec2 oPlace = oMark->getPosition();
    const engine::Vec2 xPlace = xMark->getPosition();
    oMark->runAction(engine::BackInOutEasing::create(engine::MoveTo::create(0.5f, xPlace)));
    xMark->runAction(engine::BackInOutEasing::create(engine::MoveTo::create(0.5f, oPlace)));
    xMark->runAction(
        engine::RotateBy::create(0.5f, lineAngle(mLevel, formerO) - xMark->getRotation()));
    oMark->runAction(
        engine::RotateBy::create(0.5f, lineAngle(mLevel, formerX) - oMark->getRotation()));
}
