#pragma once

#include <tuple>
#include <vector>

#include "level/LevelData.h"

// Builds a level from plain lists, for the tests of the checker and the solver.
// Dots: {idx, type, pos}; lines: {type, dot1, dot2, status}.
inline LevelData makeLevel(const std::vector<std::tuple<int, int, int>>& dots,
                           const std::vector<std::tuple<int, int, int, int>>& lines,
                           const std::vector<int>& solution = {}) {
    LevelData level;
    for (const auto& [idx, type, pos] : dots) {
        auto* dot = new tDotData();
        dot->idx = idx;
        dot->type = type;
        dot->pos = pos;
        level.addDot(dot);
    }
    for (const auto& [type, dot1, dot2, status] : lines) {
        auto* line = new tLineData();
        line->type = type;
        line->dot1 = dot1;
        line->dot2 = dot2;
        line->status = status;
        if (!level.addLine(line)) delete line;
    }
    level.getSolution() = solution;
    return level;
}
