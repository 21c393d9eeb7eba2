#pragma once

#include <string>

// Whether the installed fonts can draw the game's texts in a language: every character of the
// language's string table must be in the game's font or one of its fallbacks (fontconfig).
class DesktopFontCheck {
public:
    // Empty when they can, else the one line to show: which language, how many characters are
    // missing and a few of them, and how to install the fonts. `resDir` holds the string tables.
    static std::string problem(const std::string& resDir, const std::string& language);
};
