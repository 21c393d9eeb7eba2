#pragma once

#include <vector>

#include "level/LevelData.h"

// Levels for tests, from plain lists: dots {idx, type, pos}, lines {type, dot1, dot2, status}.
struct tDotSpec {
    int idx;
    int type;
    int pos;
};

struct tLineSpec {
    int type;
    int dot1;
    int dot2;
    int status;
};

// Replaces what `level` holds. A line the level refuses (a repeated pair) is left out.
inline void buildLevel(LevelData& level, const std::vector<tDotSpec>& dots, const std::vector<tLineSpec>& lines,
                       const std::vector<int>& solution = {}) {
    level.clearAll();
    for (const tDotSpec& d : dots) {
        auto* dot = new tDotData;
        dot->idx = d.idx;
        dot->type = d.type;
        dot->pos = d.pos;
        level.addDot(dot);
    }
    for (const tLineSpec& l : lines) {
        auto* line = new tLineData;
        line->type = l.type;
        line->dot1 = l.dot1;
        line->dot2 = l.dot2;
        line->status = l.status;
        if (!level.addLine(line)) delete line;
    }
    level.getSolution() = solution;
}

inline LevelData makeLevel(const std::vector<tDotSpec>& dots, const std::vector<tLineSpec>& lines,
                           const std::vector<int>& solution = {}) {
    LevelData level;
    buildLevel(level, dots, lines, solution);
    return level;
}
