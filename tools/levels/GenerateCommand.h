#pragma once

#include "ToolCommand.h"

// generate --out DIR [--seed N] [--season S] [--levels N] [--verbose]: writes the built-in level
// tables (DIR/src/level/Season1.cpp, Season11.cpp) and the three built-in season files
// (DIR/assets/res/[level]rseason_1.xml to _3.xml, enciphered with the default key), the same for
// the same seed; with --season only that season's files, with --levels only the first N levels of
// each (a quick look, or a quick test: they match the whole season up to the end of the last
// stretch of levels they hold completely).
int runGenerate(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
