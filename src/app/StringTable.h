#pragma once

#include <string>
#include <utility>
#include <vector>

// Every entry of a string table file (res/strings.xml and its [ko] and [ja] versions), each text
// as the game shows it: surrounding quotes trimmed and escapes resolved.
class StringTable {
public:
    using Entry = std::pair<std::string, std::string>;  // name, text

    // The entries in file order; false when the file cannot be read or does not parse.
    static bool read(const std::string& path, std::vector<Entry>& entries);
    // The table's file name for a language as the game picks it: "[ko]strings.xml" and
    // "[ja]strings.xml" for Korean and Japanese, "strings.xml" (English) for every other one.
    static std::string fileNameFor(const std::string& language);
};
