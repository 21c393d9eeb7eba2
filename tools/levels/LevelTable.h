#pragma once

#include <string>
#include <vector>

#include "level/LevelData.h"

// One level in the table encoding of the built-in level classes: the dots' cells on the 7 x 9
// table grid, the row-major matrix of connection codes, and the solution.
struct LevelTable {
    std::vector<int> positions;
    std::vector<int> connections;
    std::vector<int> solution;

    // Encodes a level whose dots stand on even rows and columns and are numbered 0 .. n-1. False
    // (with the reason in `why`) for what the codes cannot say: a one-way warp whose far end has
    // no other warp line, a dot off the table grid, or dots numbered otherwise.
    static bool fromLevel(const LevelData& level, LevelTable& out, std::string* why);
};
