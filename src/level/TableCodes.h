#pragma once

#include "level/LevelData.h"

// The table encoding of the built-in level classes, which the model reads and the level tool
// writes: a level's dots stand on the cells of a 7-column table grid, whose row r and column c
// are row 2r and column 2c of the level grid, and an n x n matrix holds one connection code for
// each ordered pair of dots, seen from the dot whose row holds it.
class TableCodes {
public:
    TableCodes() = delete;

    static constexpr int NONE = 0;
    static constexpr int NORMAL = 1;
    static constexpr int DOUBLE = 2;
    static constexpr int OX_OPEN = 3;
    static constexpr int OX_CLOSED = 4;
    static constexpr int WARP = 5;
    static constexpr int FORWARD = 7;
    static constexpr int BACKWARD = 9;

    static constexpr int TABLE_COLS = 7;

    // The level-grid cell of a table cell.
    static int gridCell(int tableCell) { return (tableCell % TABLE_COLS) * 2 + (tableCell / TABLE_COLS) * 2 * GRID_COLS; }

    // A dot's type comes from the special codes in its own row, the last one deciding: `type` is
    // the type so far, the result the type once `code` has been read.
    static int dotTypeAfter(int type, int code) {
        switch (code) {
            case WARP: return DOT_WARP;
            case FORWARD:
            case BACKWARD: return DOT_TRIGGER_DIR;
            case OX_OPEN:
            case OX_CLOSED: return DOT_TRIGGER_PATH;
            default: return type;
        }
    }
};
