#pragma once

#include <optional>
#include <string>

class LevelData;
struct tSeason;

// The path made absolute, so that the game's file utilities open it directly instead of looking
// it up among the assets.
std::string absolutePath(const std::string& path);
// Why a path that could not be read or written is no file for us, as " (a FIFO, not a regular
// file)"; empty when nothing at the path says why.
std::string fileProblem(const std::string& path);
// A whole decimal number (optional sign, digits only), or nothing.
std::optional<int> parseInt(const std::string& text);

// JSON texts of the season header and of one level, one object on one line, as `show` prints them.
std::string jsonString(const std::string& text);
std::string seasonJson(const tSeason& header);
std::string levelJson(int number, const LevelData& level);
