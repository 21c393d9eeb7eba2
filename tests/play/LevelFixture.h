/*
 * Turns brace-written lists of dots and lines into heap-allocated records and hands them to a
 * caller's level, dots first.
 */
#pragma once

#include <initializer_list>

#include "level/LevelData.h"

// Compact level descriptions for the rule tests.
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

inline void buildLevel(LevelData& level, std::initializer_list<tDotSpec> dots,
                       std::initializer_list<tLineSpec> lines) {
    // Drops earlier content, so one level object can be rebuilt repeatedly within a test.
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
        // A false return leaves the line with this function, which must free it.
        if (!level.addLine(line)) delete line;
    }
}
