#pragma once

#include <string>
#include <vector>

namespace engine {

// One line of a headless script: a command name and its arguments.
struct ScriptCommand {
    std::string name;
    std::vector<std::string> args;
    int line = 0;
};

// Splits script lines into commands: words separated by blanks; a word starting with '#' begins a
// comment that runs to the end of the line. Blank and comment-only lines give no command.
class ScriptParser {
public:
    // Upper bounds of the arguments that cost time or memory: the longest `wait` (ten minutes of
    // game time, 18,000 frames), the most moves of a `drag`, the widest or tallest `resize`.
    static constexpr double MAX_WAIT_SECONDS = 600.0;
    static constexpr int MAX_DRAG_MOVES = 1000;
    static constexpr int MAX_WINDOW_SIDE = 4096;

    // False when the line holds no command.
    static bool parseLine(const std::string& text, int lineNumber, ScriptCommand& out);
    // A number argument: a finite decimal number and nothing else.
    static bool parseNumber(const std::string& text, double& out);
    // A count argument: a whole number from 1 to `max`.
    static bool parseCount(const std::string& text, int max, int& out);
};

}  // namespace engine
