#pragma once

#include <string>
#include <vector>

#include "LevelTable.h"

// Writes the C++ source of a level table class (Season1, Season11): one function a level that
// builds the level's three lists from constants and hands them to the loader.
class TableSource {
public:
    TableSource() = delete;

    static std::string write(const std::string& className, const std::vector<LevelTable>& tables);
};
