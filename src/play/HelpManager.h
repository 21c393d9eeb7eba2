#pragma once

#include <string>

namespace engine {
class Node;
}

// The guides of the levels that introduce something new: whether a level gets one, its text from
// the string table, and the label that shows it above the board.
class HelpManager {
public:
    HelpManager() = delete;

    // The tag of the guide label among the play layer's children.
    static constexpr int TAG_HELP = 999;
    static constexpr const char* UNKNOWN_MSG = "UNKNOWN level to SHOW HELP";

    // True for a level of the table in the season being worked on that is not yet cleared.
    static bool isNeedHelp(int season, int level);
    // The guide's text; UNKNOWN_MSG for a level without a guide or a key the table lacks.
    static std::string getMsg(int season, int level);
    // The string-table key of the level's guide, or null when it has none.
    static const char* getKey(int season, int level);
    static void showHelp(engine::Node* layer, int season, int level);
    // The text with its line breaks placed: each paragraph keeps the number of lines it needs at
    // the guide's width but is wrapped as narrow as that allows, so its lines come out even and no
    // word is left alone on a last line where a better break exists.
    static std::string balancedText(const std::string& text);
    static void hideHelp(engine::Node* layer);
};
