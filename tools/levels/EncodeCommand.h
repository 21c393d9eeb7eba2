#pragma once

#include "ToolCommand.h"

// encode FILE OUT: the season with enciphered level bodies.
int runEncode(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
