#pragma once

#include "engine/Vec2.h"
#include "level/LevelData.h"

// The level grid in the design space: 13 columns by 17 rows, cell = row * 13 + column with row 0
// at the top, cell 0 at (30, 685) and 35 design units from one cell to the next. The editor's
// canvas, the stroke rules and the level tool's pictures all place and find cells through here.
class LevelGrid {
public:
    LevelGrid() = delete;

    static constexpr int CELL_SIZE = 35;
    static constexpr int LEFT = 30;
    static constexpr int TOP = 685;
    static constexpr int WIDTH = CELL_SIZE * (GRID_COLS - 1);   // first to last column
    static constexpr int HEIGHT = CELL_SIZE * (GRID_ROWS - 1);  // first to last row
    static constexpr int CELL_CNT = GRID_COLS * GRID_ROWS;
    // Side of the square around a cell that a touch must fall into, at screen scale 1.
    static constexpr float HIT_BOX_SIZE = 26.0f;

    // The design point of a cell (whole design units).
    static engine::Vec2 cellPoint(int pos) {
        return {static_cast<float>(LEFT + (pos % GRID_COLS) * CELL_SIZE),
                static_cast<float>(TOP - (pos / GRID_COLS) * CELL_SIZE)};
    }
    // Whether the touch lies strictly inside the cell's hit box at screen scale `sm`.
    static bool hitBoxContains(int pos, const engine::Vec2& touch, float sm) {
        const float half = HIT_BOX_SIZE * sm * 0.5f;
        const engine::Vec2 c = cellPoint(pos);
        return c.x - half < touch.x && touch.x < c.x + half && c.y - half < touch.y && touch.y < c.y + half;
    }
    // The first cell, in ascending order, whose hit box holds the touch; -1 when none does.
    static int cellAt(const engine::Vec2& touch, float sm) {
        for (int pos = 0; pos < CELL_CNT; ++pos)
            if (hitBoxContains(pos, touch, sm)) return pos;
        return -1;
    }
};
