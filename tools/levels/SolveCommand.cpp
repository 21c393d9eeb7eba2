/*
 * Reads the options, loads the season through SeasonLevels and runs a StrokeSolver on each chosen
 * level, printing one JSON object a line in level order. The form of the arguments is checked
 * before the file is opened, so a wrong command line returns the usage status, while a failed load
 * or a level number past the end returns the failure status.
 */
#include "SolveCommand.h"

#include <cmath>
#include <cstdio>

#include "SeasonGenerator.h"
#include "SeasonLevels.h"
#include "ToolSupport.h"

namespace {

std::string number(double value) {
    // JSON has no form for infinity or NaN, so null stands in for them.
    if (!std::isfinite(value)) return "null";
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

}  // namespace

int runSolve(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string file;
    std::optional<int> only;
    uint64_t cap = SeasonGenerator::MEASURE_SOLUTION_CAP;
    uint64_t budget = SeasonGenerator::MEASURE_POSITION_BUDGET;
    for (size_t i = 0; i < args.size(); ++i) {
        const bool hasValue = i + 1 < args.size();
        if ((args[i] == "--level" || args[i] == "--cap" || args[i] == "--budget")) {
            // A missing value and a text that is no int both end up as nullopt, so one test covers
            // them. Asking for 1 or more also keeps the casts to uint64_t from turning a negative
            // number into a huge one.
            const std::optional<int> value = hasValue ? parseInt(args[i + 1]) : std::nullopt;
            if (!value || *value < 1) {
                err << "solve: " << args[i] << " needs a number of 1 or more\n";
                return EXIT_STATUS_USAGE;
            }
            if (args[i] == "--level") only = value;
            if (args[i] == "--cap") cap = static_cast<uint64_t>(*value);
            if (args[i] == "--budget") budget = static_cast<uint64_t>(*value);
            // Steps over the value; otherwise the 3 of `--level 3` would be taken for the file
            // name.
            ++i;
        } else if (file.empty() && !args[i].empty() && args[i][0] != '-') {
            // Just one file is accepted: once it is set, a second name falls through to the error
            // below.
            file = args[i];
        } else {
            err << "solve: unexpected argument \"" << args[i] << "\"\n";
            return EXIT_STATUS_USAGE;
        }
    }
    if (file.empty()) {
        err << "solve: no season file given\n";
        return EXIT_STATUS_USAGE;
    }
    std::vector<std::unique_ptr<LevelData>> levels;
    std::vector<int> unreadable;
    std::string error;
    if (!SeasonLevels::load(file, levels, unreadable, error)) {
        err << error << "\n";
        return EXIT_STATUS_FAILURE;
    }
    // Levels count from 1, so the size is also the last valid number; the lower bound was checked
    // while parsing.
    if (only && *only > static_cast<int>(levels.size())) {
        err << file << ": no level " << *only << " (the season has " << levels.size() << ")\n";
        return EXIT_STATUS_FAILURE;
    }
    for (size_t i = 0; i < levels.size(); ++i) {
        const int level = static_cast<int>(i) + 1;
        if (only && *only != level) continue;
        StrokeSolver solver(*levels[i]);
        const tSolveResult r = solver.solve(cap, budget);
        out << "{\"level\":" << level << ",\"dots\":" << levels[i]->getDots().size()
            << ",\"passes\":" << levels[i]->getEdgeCnt() << ",\"solutions\":" << r.solutions
            << ",\"capped\":" << (r.capped ? "true" : "false") << ",\"startDots\":" << r.startDots
            << ",\"deadEndMoves\":" << number(r.deadEndMoves) << ",\"successChance\":" << number(r.successChance)
            << ",\"exactChance\":" << (r.exactChance ? "true" : "false")
            << ",\"difficulty\":" << number(r.difficulty) << ",\"solution\":[";
        for (size_t k = 0; k < r.firstSolution.size(); ++k) out << (k ? "," : "") << r.firstSolution[k];
        out << "]}\n";
    }
    return EXIT_STATUS_OK;
}
