#pragma once

#include "ToolCommand.h"

// import TEXT_FILE SEASON_FILE: appends the levels of a shared text (what sharing a custom season
// puts on the clipboard, or a whole season file) to the season file, creating it when missing.
// Levels are written in the season's own form (enciphered for a new season). Prints
// {"imported":N,"first":K}; a text without levels, a damaged or unreadable level, or a season that
// cannot be read is named on standard error, exits with status 1 and changes nothing.
int runImport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
