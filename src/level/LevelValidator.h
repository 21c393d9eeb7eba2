#pragma once

#include <string>

#include "level/LevelData.h"

// The rules that make a level playable with its special dots and lines, checked when the editor
// saves. The check never blocks the save; it names the first rule the level breaks so that the
// author can fix it. Dots are checked first, in cell order, then the lines in list order, and last
// whether every dot has a line.
class LevelValidator {
public:
    LevelValidator() = delete;

    static constexpr const char* OK_TEXT = "Validation is ok";
    static constexpr const char* WARP_DOT_WITHOUT_WARP_LINE =
        "The yellow dot shoud have one or more yellow line\n";
    static constexpr const char* TRIGGER_DIR_DOT_WITHOUT_DIRECTION_LINE =
        "The green dot shoud have one or more green line\n";
    static constexpr const char* TRIGGER_PATH_DOT_WITHOUT_O_AND_X =
        "The red dot shoud have a O-line and a X-line\n";
    static constexpr const char* DOT_WITHOUT_LINE = "Every dot should have one or more lines\n";
    static constexpr const char* LINE_WITHOUT_DOTS = "The line shoud connected with two dots\n";
    static constexpr const char* ONE_SIDE_LINE_POINTS_INSIDE =
        "The cyan or red line in the direction of the arrow should not face the direction of the inside\n";
    static constexpr const char* WARP_LINE_NOT_BETWEEN_WARP_DOTS =
        "The yellow line must connected with two yellow dots\n";
    static constexpr const char* WARP_LINE_POINTS_INSIDE =
        "The yellow line in the direction of the arrow should not face the direction of the inside\n";
    static constexpr const char* OX_LINE_NOT_FROM_TRIGGER_PATH_DOT =
        "OX-line should be drawn, starting with a red dot\n";

    // OK_TEXT when the level keeps every rule, else the message of the first rule it breaks.
    static std::string validate(const LevelData& level);

private:
    // The message of the dot's rule, or null when the dot keeps it.
    static const char* checkDot(const LevelData& level, const tDotData& dot);
    static const char* checkLine(const LevelData& level, const tLineData& line);
};
