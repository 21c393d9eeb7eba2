#pragma once

#include <vector>

// Receives the three integer lists of one built-in table level: the dots' table cells, the
// row-major connection matrix and one complete stroke. The table classes hand their constants over
// through this interface, so that the level model (or a test) decides what to do with them.
class LevelModelLoader {
public:
    virtual ~LevelModelLoader() = default;
    virtual void loadLevelHelper(std::vector<int>& positions, std::vector<int>& connections,
                                 std::vector<int>& solution) = 0;
};
