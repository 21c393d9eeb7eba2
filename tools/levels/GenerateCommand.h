#pragma once

#include "ToolCommand.h"

// generate --out DIR [--seed N] [--season S] [--verbose]: writes the built-in level tables
// (DIR/src/level/Season1.cpp, Season11.cpp) and the three built-in season files
// (DIR/assets/res/[level]rseason_1.xml to _3.xml, enciphered with the default key), the same for
// the same seed; with --season only that season's files.
int runGenerate(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
