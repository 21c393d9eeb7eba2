#pragma once

#include <memory>
#include <string>
#include <vector>

#include "level/LevelData.h"

// Every level of a season file, read with the game's reader, for the commands that work on whole
// seasons (check, solve, render).
class SeasonLevels {
public:
    SeasonLevels() = delete;

    // False with a reason when the file cannot be read or parsed. Levels the game cannot load are
    // kept (as far as they were read) and listed in `unreadable`, by number.
    static bool load(const std::string& path, std::vector<std::unique_ptr<LevelData>>& levels,
                     std::vector<int>& unreadable, std::string& error);
};
