/*
 * Plays one stroke on the level's own lines and keeps a journal that lets each accepted move be
 * reversed. A move passes the reachability test, then the line rules, then the reached dot's
 * effect, and only an accepted one is recorded. While a stroke runs, the path holds one entry more
 * than the journal, the extra one being the start dot.
 */
#include "rules/StrokeState.h"

#include <utility>

bool StrokeState::begin(tDotData* dot) {
    if (dot == nullptr || mCurrent != nullptr) return false;
    clear();
    // A complete stroke has one entry more than the level has passes; reserving that keeps the
    // moves free of allocation.
    const size_t passes = static_cast<size_t>(mLevel->getEdgeCnt());
    mPath.reserve(passes + 1);
    mJournal.reserve(passes);
    mFlips.reserve(mLevel->getLines().size());
    mCurrent = dot;
    mPath.push_back(dot->idx);
    return true;
}

tStrokeStep StrokeState::moveTo(tDotData* dot) {
    tStrokeStep step;
    if (!StrokeRules::isReachable(*mLevel, mCurrent, dot)) {
        // A line that takes passes (not a warp line) and has had them all.
        const tLineData* line = mCurrent != nullptr && dot != nullptr && dot != mCurrent
                                    ? mLevel->findLineByDotIdx(mCurrent->idx, dot->idx)
                                    : nullptr;
        if (line != nullptr && StrokeRules::passLimit(*line) > 0) step.outcome = STEP_USED_UP;
        return step;
    }
    tUndoRecord record;
    record.previous = mCurrent;
    // A refusal leaves the level unchanged, so returning before the path and journal grow leaves
    // nothing to undo.
    record.line = StrokeRules::drawLine(*mLevel, mCurrent->idx, dot->idx, &record.closedLine);
    if (record.line == nullptr) {
        step.outcome = STEP_REFUSED;
        return step;
    }
    mPath.push_back(dot->idx);
    // Taken before the dot effect appends its flips: with 2 flips stored and 3 added, undo pops
    // back to 2.
    record.flipsBegin = mFlips.size();
    step.effect = StrokeRules::applyDotEffect(*mLevel, *dot, mFlips);
    record.swappedO = step.effect.swappedO;
    record.swappedX = step.effect.swappedX;
    // After a warp the stroke goes on from the partner, while the path keeps the dot reached.
    mCurrent = step.effect.warpPartner != nullptr ? step.effect.warpPartner : dot;
    mJournal.push_back(record);

    step.outcome = STEP_ACCEPTED;
    step.dot = dot;
    step.line = record.line;
    step.closedLine = record.closedLine;
    step.flipped = std::span<const tFlip>(mFlips).subspan(record.flipsBegin);
    step.completed = isComplete();
    return step;
}

bool StrokeState::undo() {
    if (mJournal.empty()) {
        if (mPath.empty()) return false;
        clear();  // only the start is left
        return true;
    }
    const tUndoRecord record = mJournal.back();
    mJournal.pop_back();
    mPath.pop_back();
    // This also resumes a stroke that was ended by `stop`.
    mCurrent = record.previous;
    --record.line->drawCnt;
    if (record.closedLine != nullptr) record.closedLine->drawCnt = 0;
    if (record.swappedO != nullptr) {
        std::swap(record.swappedO->status, record.swappedX->status);
        std::swap(record.swappedO->sprite, record.swappedX->sprite);
    }
    // Newest first, so each line gets back the status it had before this move.
    while (mFlips.size() > record.flipsBegin) {
        mFlips.back().line->status = mFlips.back().oldStatus;
        mFlips.pop_back();
    }
    return true;
}

void StrokeState::clear() {
    mCurrent = nullptr;
    mPath.clear();
    mJournal.clear();
    mFlips.clear();
}
