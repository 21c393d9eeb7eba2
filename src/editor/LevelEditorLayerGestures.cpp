// The editing gestures of the level editor: one finger on the grid taps, double-taps, strokes or
// holds, and each gesture changes the level in mLevelData. The play scene replaces all three touch
// handlers, so nothing here runs in play.

#include <utility>

#include "app/MyGame.h"
#include "editor/LevelEditorLayer.h"
#include "engine/Label.h"
#include "engine/MenuItem.h"
#include "engine/RotateBy.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "app/FSAlertLayer.h"
#include "engine/Utils.h"

namespace {

const char* const TOUCH_DOT_TIMER = "cbOnTouchDot";
const char* const TOUCH_LINE_TIMER = "cbOnTouchLine";
// Half a turn, over the tap delay, when a direction line's mark is tapped.
constexpr float DIRECTION_TURN_DURATION = 0.2f;
constexpr float LINE_BAND_WIDTH = 6.0f;

// The low 32 bits of an event time, as the gesture times are kept (they may wrap).
int32_t eventMillis(const engine::Touch& touch) { return static_cast<int32_t>(static_cast<uint32_t>(touch.timeMillis)); }

// Milliseconds from an earlier gesture time to the time the touch's event happened (not when it
// is handled: a late frame must not turn a quick drag into a long touch). The times are 32-bit and
// may wrap, so the difference is taken in unsigned arithmetic and read back as signed.
int32_t millisSince(int32_t earlier, const engine::Touch& touch) {
    return static_cast<int32_t>(static_cast<uint32_t>(eventMillis(touch)) - static_cast<uint32_t>(earlier));
}

// A second tap this soon after the first. A tap that seems to come before the first (times of
// another clock, as after the canvas was reset) is none.
bool isDoubleTap(int32_t sinceLastTap) { return sinceLastTap >= 0 && sinceLastTap <= LevelEditorLayer::DOUBLE_TAP_MILLIS; }

}  // namespace

void LevelEditorLayer::refreshSaveItem() {
    if (mSaveItem != nullptr) mSaveItem->setEnabled(mLevelData.getModified());
    // Every gesture that may change the level ends here.
    markLevelChanged();
}

bool LevelEditorLayer::onTouchBegan(const engine::Touch& touch) {
    const engine::Vec2 p = convertToNodeSpace(touch.getLocation());
    mTouchBeganPos = getSelectedDotPosition(p);
    if (mTouchBeganPos != -1) mTrackingStartPt = getDotPointByPos(mTouchBeganPos);
    mTouchBeganTime = eventMillis(touch);
    return true;
}

void LevelEditorLayer::onTouchMoved(const engine::Touch& touch) {
    const engine::Vec2 p = convertToNodeSpace(touch.getLocation());
    if (mMovingDot != nullptr) {
        // A long touch drags the dot (and its number) with the finger.
        if (mMovingDot->sprite != nullptr) mMovingDot->sprite->setPosition(p);
        auto label = mDotLabels.find(mMovingDot->idx);
        if (label != mDotLabels.end()) label->second->setPosition(p);
        return;
    }
    if (mTouchBeganPos == -1) return;

    mTouchPos = getSelectedDotPosition(p);
    if (mTouchPos != mTouchBeganPos) {
        mTrackingEndPt = p;
        // A stroke starts only from a dot.
        if (!mIsTracking && mLevelData.findDotByPos(mTouchBeganPos) != nullptr) mIsTracking = true;
        return;
    }
    // Back over the starting cell: a stroke keeps its tracking line where it was; a finger that
    // stayed long enough turns the touch into a long touch.
    if (mIsTracking) return;
    if (millisSince(mTouchBeganTime, touch) <= LONG_TOUCH_MILLIS) return;

    mIsLongTouch = true;
    mTouchBeganPos = -1;
    mMovingDot = mLevelData.findDotByPos(mTouchPos);
    if (mMovingDot != nullptr) {
        onLongTouchDot(mMovingDot);
    } else if (tLineData* line = findLineByPoint(p)) {
        onLongTouchLine(line);
    }
}

void LevelEditorLayer::onTouchEnded(const engine::Touch& touch) {
    const engine::Vec2 p = convertToNodeSpace(touch.getLocation());
    mTouchEndedPt = p;

    if (mIsLongTouch) {
        MyGame::playVibrate();
        mIsLongTouch = false;
        if (mMovingDot != nullptr) {
            tDotData* dot = mMovingDot;
            const int target = getSelectedDotPosition(p);
            auto label = mDotLabels.find(dot->idx);
            if (target != -1 && target != dot->pos && mLevelData.findDotByPos(target) == nullptr) {
                const engine::Vec2 point = getDotPointByPos(target);
                mLevelData.moveDot(dot->pos, target, point);
                // Dot sprites are tagged with their cell.
                if (dot->sprite != nullptr) dot->sprite->setTag(target);
                for (tLineData* line : mLevelData.getLines()) {
                    if (line->dot1 == dot->idx || line->dot2 == dot->idx) updateLineStatus(line);
                }
                if (label != mDotLabels.end()) label->second->setPosition(point);
                refreshSaveItem();
            } else {
                // Dropped on a taken cell, on its own cell or off the grid: back where it was.
                const engine::Vec2 home = getDotPointByPos(dot->pos);
                if (dot->sprite != nullptr) dot->sprite->setPosition(home);
                if (label != mDotLabels.end()) label->second->setPosition(home);
            }
        }
        mMovingDot = nullptr;
        return;
    }

    mTouchPos = getSelectedDotPosition(p);
    if (!mIsTracking) {
        // A tap: on a dot, on a line's mark, on a line, or on an empty cell (which adds a dot).
        if (tDotData* dot = mLevelData.findDotByPos(mTouchPos)) {
            scheduleOnce(TOUCH_DOT_TIMER, [this](float elapsed) { cbOnTouchDot(elapsed); }, TAP_DELAY);
            if (isDoubleTap(millisSince(mLastTapTime, touch))) {
                unschedule(TOUCH_DOT_TIMER);
                onDoubleTapDot(dot);
            }
            mLastTapTime = eventMillis(touch);
        } else if (tLineData* marked = findLineByChildPoint(p)) {
            onTouchLineChild(marked);
            return;
        } else if (tLineData* line = findLineByPoint(p)) {
            scheduleOnce(TOUCH_LINE_TIMER, [this](float elapsed) { cbOnTouchLine(elapsed); }, TAP_DELAY);
            if (isDoubleTap(millisSince(mLastTapTime, touch))) {
                unschedule(TOUCH_LINE_TIMER);
                onDoubleTapLine(line);
            }
            mLastTapTime = eventMillis(touch);
            return;
        }
    }

    // Adding dots and lines.
    if (mTouchBeganPos == -1) return;
    mTouchPos = getSelectedDotPosition(p);
    if (mTouchPos == -1) {
        // A stroke that ends off the grid adds nothing.
        mIsTracking = false;
        return;
    }
    if (mTouchPos == mTouchBeganPos) {
        addDot(DOT_NORMAL, mTouchPos);
    } else if (mIsTracking) {
        if (mLevelData.findDotByPos(mTouchPos) == nullptr) addDot(DOT_NORMAL, mTouchPos);
        const tDotData* from = mLevelData.findDotByPos(mTouchBeganPos);
        const tDotData* to = mLevelData.findDotByPos(mTouchPos);
        if (from != nullptr && to != nullptr) addLine(LINE_NORMAL, from->idx, to->idx, STATUS_BOTH_WAYS);
    }
    refreshSaveItem();
    mIsTracking = false;
}

// The engine cancels a touch only when the scene goes; nothing of it is kept.
void LevelEditorLayer::onTouchCancelled(const engine::Touch&) {}

void LevelEditorLayer::cbOnTouchDot(float) {
    unschedule(TOUCH_DOT_TIMER);
    onTouchDot(mLevelData.findDotByPos(mTouchPos));
}

void LevelEditorLayer::cbOnTouchLine(float) {
    unschedule(TOUCH_LINE_TIMER);
    onTouchLine(findLineByPoint(mTouchEndedPt));
}

void LevelEditorLayer::onTouchDot(tDotData* dot) {
    if (dot == nullptr) return;
    // normal -> warp -> trigger-direction -> trigger-path -> normal.
    dot->type = (dot->type + 1) % 4;
    updateDotColor(dot);
    refreshSaveItem();
}

void LevelEditorLayer::onLongTouchDot(tDotData* dot) {
    if (dot != nullptr) MyGame::playVibrate();
}

void LevelEditorLayer::onDoubleTapDot(tDotData* dot) {
    if (dot == nullptr) return;
    if (mLevelData.getLineCntByDot(dot) <= 2) {
        doDeleteDotLines();
        return;
    }
    // A dot at the crossing of many lines takes much work with it: ask first.
    FSAlertLayer::showDlgConfirm(MyGame::getResString("msg_confirm_dot_lines_delete", ""), this,
                                 &LevelEditorLayer::cbDotLinesDelete, &LevelEditorLayer::cbEmpty);
}

void LevelEditorLayer::cbDotLinesDelete() {
    MyGame::playEffectForButton();
    doDeleteDotLines();
}

void LevelEditorLayer::doDeleteDotLines() {
    if (const tDotData* dot = mLevelData.findDotByPos(mTouchPos)) {
        auto label = mDotLabels.find(dot->idx);
        if (label != mDotLabels.end()) {
            removeChild(label->second, true);
            mDotLabels.erase(label);
        }
        mLevelData.deleteLinesByPos(this, mTouchPos);
        mLevelData.deleteDot(this, mTouchPos);
    }
    // The other dots keep their numbers; saving closes the gaps.
    mTouchBeganPos = -1;
    refreshSaveItem();
}

void LevelEditorLayer::onTouchLine(tLineData* line) {
    if (line == nullptr) return;
    // normal, one-side normal, double, one-side double, warp, one-way warp, direction, OX, normal.
    int type = line->type;
    int status = line->status;
    const auto becomes = [&type, &status](int newType, int newStatus) {
        type = newType;
        status = newStatus;
    };
    switch (line->type) {
        case LINE_NORMAL: status == 0 ? becomes(LINE_NORMAL, STATUS_ONE_SIDE) : becomes(LINE_DOUBLE, STATUS_BOTH_WAYS); break;
        case LINE_DOUBLE: status == 0 ? becomes(LINE_DOUBLE, STATUS_ONE_SIDE) : becomes(LINE_WARP, STATUS_BOTH_WAYS); break;
        case LINE_WARP: status == 0 ? becomes(LINE_WARP, STATUS_ONE_SIDE) : becomes(LINE_DIRECTION, STATUS_FORWARD); break;
        case LINE_DIRECTION: becomes(LINE_OX, STATUS_PATH_O); break;
        case LINE_OX: becomes(LINE_NORMAL, STATUS_BOTH_WAYS); break;
        default:
            // Codes the editor does not make keep their type and become one-sided.
            if (status == 0) status = STATUS_ONE_SIDE;
            break;
    }
    // A new record at the end of the list, with the mark of its new type.
    const int dot1 = line->dot1;
    const int dot2 = line->dot2;
    mLevelData.deleteLineByLine(this, line);
    addLine(type, dot1, dot2, status);
    refreshSaveItem();
}

void LevelEditorLayer::onLongTouchLine(tLineData*) {}

void LevelEditorLayer::onDoubleTapLine(tLineData* line) {
    if (line == nullptr) return;
    mLevelData.deleteLineByLine(this, line);
    refreshSaveItem();
}

void LevelEditorLayer::onTouchLineChild(tLineData* line) {
    if (line == nullptr) return;
    if (mLevelData.findDotByIdx(line->dot1) == nullptr || mLevelData.findDotByIdx(line->dot2) == nullptr) return;
    switch (line->type) {
        case LINE_NORMAL:
        case LINE_DOUBLE:
        case LINE_WARP:
            // The arrow of a one-side line turns round: the line now runs the other way.
            if (line->status != 0) {
                std::swap(line->dot1, line->dot2);
                line->status = STATUS_ONE_SIDE;
                updateLineStatus(line);
                mLevelData.setModified(true);
            }
            break;
        case LINE_DIRECTION:
            // The ends stay; only the direction and its arrow turn.
            if (line->sprite != nullptr) line->sprite->runAction(engine::RotateBy::create(DIRECTION_TURN_DURATION, 180.0f));
            line->status = line->status == STATUS_FORWARD ? STATUS_BACKWARD : STATUS_FORWARD;
            mLevelData.setModified(true);
            break;
        case LINE_OX:
            line->status = line->status == STATUS_PATH_O ? STATUS_PATH_X : STATUS_PATH_O;
            updateLineStatus(line);
            mLevelData.setModified(true);
            break;
        default: break;
    }
    refreshSaveItem();
}

tLineData* LevelEditorLayer::findLineByPoint(const engine::Vec2& point) const {
    const float width = static_cast<float>(static_cast<int>(LINE_BAND_WIDTH * MyGame::getSm()));
    const auto& lines = mLevelData.getLines();
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        const tDotData* from = mLevelData.findDotByIdx((*it)->dot1);
        const tDotData* to = mLevelData.findDotByIdx((*it)->dot2);
        if (from == nullptr || to == nullptr) continue;
        if (Utils::containsInLine(getDotPointByPos(from->pos), getDotPointByPos(to->pos), point, width, false))
            return *it;
    }
    return nullptr;
}

tLineData* LevelEditorLayer::findLineByChildPoint(const engine::Vec2& point) const {
    const auto& lines = mLevelData.getLines();
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        const engine::Sprite* mark = (*it)->sprite;
        if (mark != nullptr && mark->getBoundingBox().containsPoint(point)) return *it;
    }
    return nullptr;
}
