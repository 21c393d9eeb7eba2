#pragma once

#include <ostream>
#include <string>
#include <vector>

// One command of vorda-levels. `run` gets the arguments after the command's name; what it writes
// to `out` reaches standard output only when it returns 0, so a failing command prints nothing
// there. Errors go to `err`, one line each, without the program name (main adds it).
struct ToolCommand {
    const char* name;
    const char* usage;  // the arguments, as the help text shows them
    int (*run)(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
};

// Exit statuses.
constexpr int EXIT_STATUS_OK = 0;
constexpr int EXIT_STATUS_FAILURE = 1;  // the command ran and failed (unreadable input, failed write)
constexpr int EXIT_STATUS_USAGE = 2;    // the command line is wrong
