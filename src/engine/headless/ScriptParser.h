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
    // False when the line holds no command.
    static bool parseLine(const std::string& text, int lineNumber, ScriptCommand& out);
    // A number argument: a finite decimal number and nothing else.
    static bool parseNumber(const std::string& text, double& out);
    // A count argument: a whole number from 1 to `max`.
    static bool parseCount(const std::string& text, int max, int& out);
};

}  // namespace engine
