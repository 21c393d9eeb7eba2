#include "rules/StrokeRules.h"

#include <utility>

#include "level/LevelGrid.h"
#include "level/LinePasses.h"

namespace {

// The other end of a line as a dot of the level, or null when that end names no dot.
tDotData* otherEnd(const LevelData& level, const tLineData& line, int idx) {
    return level.findDotByIdx(line.dot1 == idx ? line.dot2 : line.dot1);
}

// Whether a one-side or both-ways line (normal or double) lets the move pass.
bool sideAllows(int status, bool forward) {
    if (status == STATUS_BOTH_WAYS) return true;
    return status == STATUS_ONE_SIDE && forward;
}

bool lineAllows(const tLineData& line, bool forward) {
    switch (line.type) {
        case LINE_NORMAL:
            return line.drawCnt == 0 && sideAllows(line.status, forward);
        case LINE_DOUBLE:
            // Both passes obey the arrow of a one-side double line.
            return (line.drawCnt == 0 || line.drawCnt == 1) && sideAllows(line.status, forward);
        case LINE_DIRECTION:
            return line.drawCnt == 0 && ((forward && line.status == STATUS_FORWARD) ||
                                         (!forward && line.status == STATUS_BACKWARD));
        case LINE_OX:
            return line.drawCnt == 0 && line.status == STATUS_PATH_O;
        default:  // warp lines and unknown codes are never drawn
            return false;
    }
}

// Once the open path of a red dot is drawn, its closed path counts as used: it is no longer shown
// and the dot can no longer swap.
tLineData* closeXLineOf(LevelData& level, const tLineData& drawn) {
    const tDotData* trigger = level.findDotByIdx(drawn.dot1);
    if (trigger == nullptr || trigger->type != DOT_TRIGGER_PATH) return nullptr;
    for (tLineData* line : level.getLines()) {
        if (line->type == LINE_OX && line->status == STATUS_PATH_X && line->dot1 == trigger->idx &&
            line->drawCnt == 0) {
            line->drawCnt = 1;
            return line;
        }
    }
    return nullptr;
}

tDotData* warpPartnerOf(const LevelData& level, const tDotData& dot) {
    for (const tLineData* line : level.getLines()) {
        if (line->type != LINE_WARP) continue;
        // A one-way warp works only from its dot1 end.
        const bool fromStart =
            line->dot1 == dot.idx && (line->status == STATUS_BOTH_WAYS || line->status == STATUS_ONE_SIDE);
        const bool fromEnd = line->dot2 == dot.idx && line->status == STATUS_BOTH_WAYS;
        if (!fromStart && !fromEnd) continue;
        // A warp line to a dot that is not in the level is skipped, not followed.
        if (tDotData* partner = otherEnd(level, *line, dot.idx)) return partner;
    }
    return nullptr;
}

void flipDirectionLines(LevelData& level, const tDotData& dot, std::vector<tFlip>& flips,
                        tDotEffect& effect) {
    for (tLineData* line : level.getLines()) {
        if (line->type != LINE_DIRECTION || line->dot1 != dot.idx || line->drawCnt != 0) continue;
        flips.push_back({line, line->status});
        line->status = line->status == STATUS_FORWARD ? STATUS_BACKWARD : STATUS_FORWARD;
        ++effect.flippedCnt;
    }
}

void swapOXLines(LevelData& level, const tDotData& dot, tDotEffect& effect) {
    tLineData* open = nullptr;
    tLineData* closed = nullptr;
    for (tLineData* line : level.getLines()) {
        if (line->type != LINE_OX || line->dot1 != dot.idx) continue;
        if (otherEnd(level, *line, dot.idx) == nullptr) continue;  // names no dot: takes no part
        if (open == nullptr && line->status == STATUS_PATH_O) open = line;
        if (closed == nullptr && line->status == STATUS_PATH_X) closed = line;
    }
    if (open == nullptr || closed == nullptr || open->drawCnt != 0 || closed->drawCnt != 0) return;
    open->status = STATUS_PATH_X;
    closed->status = STATUS_PATH_O;
    // Each line keeps the mark of its new state.
    std::swap(open->sprite, closed->sprite);
    effect.swappedO = open;
    effect.swappedX = closed;
}

}  // namespace

engine::Vec2 StrokeRules::cellPoint(int pos) { return LevelGrid::cellPoint(pos); }

tDotData* StrokeRules::hitTestDot(const LevelData& level, const engine::Vec2& touch, float sm) {
    // Ascending cell order: where boxes overlap, the lower cell wins.
    for (const auto& [pos, dot] : level.getDots()) {
        if (LevelGrid::hitBoxContains(pos, touch, sm)) return dot;
    }
    return nullptr;
}

int StrokeRules::passLimit(const tLineData& line) { return LinePasses::limit(line); }

bool StrokeRules::isReachable(const LevelData& level, const tDotData* current, const tDotData* target) {
    if (current == nullptr || target == nullptr || target == current) return false;
    const tLineData* line = level.findLineByDotIdx(current->idx, target->idx);
    return line != nullptr && !isUsedUp(*line);
}

tDotData* StrokeRules::reachableDot(const LevelData& level, const tDotData* current,
                                    const engine::Vec2& touch, float sm) {
    tDotData* dot = hitTestDot(level, touch, sm);
    return isReachable(level, current, dot) ? dot : nullptr;
}

tLineData* StrokeRules::drawLine(LevelData& level, int fromIdx, int toIdx, tLineData** closedLine) {
    if (closedLine != nullptr) *closedLine = nullptr;
    // A dot is never joined to itself; the lookup would otherwise match any line at that dot.
    if (fromIdx == toIdx) return nullptr;
    tLineData* line = level.findLineByDotIdx(fromIdx, toIdx);
    if (line == nullptr || line->drawCnt > 1) return nullptr;
    if (!lineAllows(*line, fromIdx == line->dot1)) return nullptr;
    ++line->drawCnt;
    if (line->type == LINE_OX) {
        tLineData* closed = closeXLineOf(level, *line);
        if (closedLine != nullptr) *closedLine = closed;
    }
    return line;
}

tDotEffect StrokeRules::applyDotEffect(LevelData& level, const tDotData& dot, std::vector<tFlip>& flips) {
    tDotEffect effect;
    switch (dot.type) {
        case DOT_WARP: effect.warpPartner = warpPartnerOf(level, dot); break;
        case DOT_TRIGGER_DIR: flipDirectionLines(level, dot, flips, effect); break;
        case DOT_TRIGGER_PATH: swapOXLines(level, dot, effect); break;
        default: break;
    }
    return effect;
}

bool StrokeRules::followsSolution(const std::vector<int>& path, const std::vector<int>& solution) {
    if (path.size() > solution.size()) return false;
    for (size_t i = 0; i < path.size(); ++i) {
        if (path[i] != solution[i]) return false;
    }
    return true;
}

void StrokeRules::restoreLines(LevelData& level, const LevelData& original) {
    if (original.getDots().empty()) return;
    auto& lines = level.getLines();
    const auto& source = original.getLines();
    for (size_t i = 0; i < source.size() && i < lines.size(); ++i) {
        lines[i]->status = source[i]->status;
        lines[i]->drawCnt = 0;
    }
}
