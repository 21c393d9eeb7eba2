#pragma once

#include <vector>

#include "engine/Vec2.h"
#include "level/LevelData.h"
#include "level/LevelGrid.h"

// A direction line turned by a green dot, with the state it had before.
struct tFlip {
    tLineData* line = nullptr;
    int oldStatus = 0;
};

// What reaching a dot did to the level, for the play scene to animate.
struct tDotEffect {
    // The dot the stroke goes on from after a warp; null when no warp took place.
    tDotData* warpPartner = nullptr;
    // The O and X lines of a red dot as they were before they swapped: after the swap `swappedO`
    // is the closed line and holds the X mark, `swappedX` the open one and holds the O mark.
    // Both null when no swap took place.
    tLineData* swappedO = nullptr;
    tLineData* swappedX = nullptr;
    // Number of direction lines flipped; they are the last entries appended to the flip list.
    int flippedCnt = 0;
};

// The rules of the stroke as plain functions over a level and its lines' pass counts. No sprite
// is created or moved here; the play scene animates what the results describe.
class StrokeRules {
public:
    StrokeRules() = delete;

    // Side of a dot's hit box in design units at screen scale 1.
    static constexpr float HIT_BOX_SIZE = LevelGrid::HIT_BOX_SIZE;

    // The design point of a grid cell: column and row from the cell number, row 0 at the top.
    static engine::Vec2 cellPoint(int pos);

    // The first dot, in ascending cell order, whose hit box strictly contains the touch point.
    static tDotData* hitTestDot(const LevelData& level, const engine::Vec2& touch, float sm);

    // Passes a line allows in one stroke: 2 for a double line, 1 for every other type.
    static int passLimit(const tLineData& line);
    static bool isUsedUp(const tLineData& line) { return line.drawCnt >= passLimit(line); }

    // The dot under the touch when a line joins it to the current dot and that line is not used
    // up; null otherwise (also for the current dot itself and for no current dot).
    static tDotData* reachableDot(const LevelData& level, const tDotData* current,
                                  const engine::Vec2& touch, float sm);
    // The same test for a known target dot.
    static bool isReachable(const LevelData& level, const tDotData* current, const tDotData* target);

    // Applies the line rules to a move between two dots. On acceptance the line's pass count rises
    // by one, an O line also uses up the X line of its red dot, and the line is returned; on
    // refusal nothing changes and the result is null. `closedLine`, when given, receives the X
    // line used up by the move (null when there is none).
    static tLineData* drawLine(LevelData& level, int fromIdx, int toIdx,
                               tLineData** closedLine = nullptr);

    // Applies the effect of the dot the stroke has just reached: a warp, flipped direction lines
    // (appended to `flips`) or a swap of O and X lines.
    static tDotEffect applyDotEffect(LevelData& level, const tDotData& dot, std::vector<tFlip>& flips);

    // A stroke is complete when it has visited one dot more than the level has line passes.
    static bool isComplete(const LevelData& level, int pathLength) {
        return pathLength == level.getEdgeCnt() + 1;
    }

    // Whether the path is a prefix of the solution: no longer, and equal at every position. An
    // empty path follows every solution; any dot leaves an empty solution.
    static bool followsSolution(const std::vector<int>& path, const std::vector<int>& solution);

    // Gives every line of the level the state of the line at the same index in the original
    // (status as loaded, no passes). Does nothing when the original holds no dot. Sprites are left
    // to the caller.
    static void restoreLines(LevelData& level, const LevelData& original);
};
