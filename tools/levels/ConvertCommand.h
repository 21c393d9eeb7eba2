#pragma once

#include "ToolCommand.h"

// convert --first A --last B --out FILE [--plain]: converts rows A to B of the level function
// table (1 to 150: Season1, 151 to 190: Season11's first 40) into a season file, enciphered unless
// --plain is given. A row whose table is refused by the size check is written as an empty level and
// named on standard error.
int runConvert(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
