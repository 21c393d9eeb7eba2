#pragma once

#include <ostream>
#include <string>
#include <vector>

// `daily DATE [--kinds LIST | --cleared N] [--out FILE] [--verbose]`: the five levels of that day
// as the game makes them, as a season file on standard output or in FILE. The kinds are those of
// a player who has met every kind, unless a list of kinds (see DailyKinds) or a count of cleared
// built-in levels says otherwise.
int runDaily(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
