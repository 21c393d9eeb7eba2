#pragma once

#include <string>

// The level elements that sharing puts on the clipboard: stored custom levels, always enciphered
// (whatever the player's save setting), numbered from 1 in the order given, as LevelImport reads
// them back. A level that cannot be read is left out.
class LevelShareText {
public:
    LevelShareText() = delete;

    // Levels first..last of the custom season.
    static std::string levelElements(int season, int first, int last);
};
