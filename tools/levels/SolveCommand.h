#pragma once

#include "ToolCommand.h"

// solve FILE [--level N] [--cap N] [--budget N]: runs the stroke solver on every level (or level
// N) and prints its measures, one JSON object a level: complete strokes counted up to the cap (for
// each start dot), start dots that can succeed, wrong turns along a stroke, the chance of a random
// player and the difficulty built from it, and one solution. The defaults are the settings the
// level generator judges levels with, so the difficulty printed is the one it sorted by.
int runSolve(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
