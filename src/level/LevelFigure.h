#pragma once

#include <string>

#include "level/LevelData.h"

// A level's figure as one text that does not depend on how its dots are numbered: the dots by
// cell and kind, the lines by kind, end cells and state. Two levels with the same text play the
// same; the solution and the author are not part of it.
class LevelFigure {
public:
    LevelFigure() = delete;

    static std::string key(const LevelData& level);
};
