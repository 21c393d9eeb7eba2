#pragma once

#include "ToolCommand.h"

// show FILE [--level N]: the season header, then every level (or level N), one JSON object a line,
// read with the game's reader.
int runShow(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
