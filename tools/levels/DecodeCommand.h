#pragma once

#include "ToolCommand.h"

// decode FILE OUT: the season with plain level bodies.
int runDecode(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
