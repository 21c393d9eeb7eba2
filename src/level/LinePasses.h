#pragma once

#include <algorithm>

#include "level/LevelData.h"

// How many passes a line takes, by its type and state: the one rule that the clear condition,
// the stroke rules and the solver share.
class LinePasses {
public:
    LinePasses() = delete;

    // Passes a line allows in one stroke: 2 for a double line, 1 for every other type.
    static int limit(const tLineData& line) { return line.type == LINE_DOUBLE ? 2 : 1; }
    // Passes a cleared level has made along the line: a double line two, a warp line none (the
    // stroke jumps along it), an O/X line one while it is the open path and none while closed.
    static int needed(const tLineData& line) {
        switch (line.type) {
            case LINE_DOUBLE: return 2;
            case LINE_WARP: return 0;
            case LINE_OX: return line.status != STATUS_PATH_X ? 1 : 0;
            default: return 1;
        }
    }
    // Passes the line still needs in the current stroke.
    static int left(const tLineData& line) { return std::max(0, needed(line) - line.drawCnt); }
};
