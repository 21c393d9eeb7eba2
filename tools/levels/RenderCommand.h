#pragma once

#include "ToolCommand.h"

// render FILE --out SHEET.png [--columns N] [--scale S]: draws every level of the season as the
// board draws it, with its number, on one contact sheet.
int runRender(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
