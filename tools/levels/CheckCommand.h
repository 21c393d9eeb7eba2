#pragma once

#include "ToolCommand.h"

// check FILE: every level of the season must pass the editor's validation, number its dots in
// cell order, read without doubt (no line through a dot it does not end at, no two lines along one
// stretch) and be cleared by its stored solution replayed through the stroke rules. Prints one
// line a level when all pass; otherwise names each failing level and its problems on standard
// error and exits with status 1.
int runCheck(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
