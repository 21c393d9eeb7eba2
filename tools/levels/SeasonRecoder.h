#pragma once

#include <ostream>
#include <string>
#include <vector>

// Rewrites a season file with every level body plain or enciphered, as the game's save does
// after the setting changes (LevelModel::saveLevelDataAll): the shared core of decode and encode.
int recodeSeason(const char* command, bool encipher, const std::vector<std::string>& args, std::ostream& out,
                 std::ostream& err);
