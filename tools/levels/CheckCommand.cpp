/*
 * Loads the season named by the one argument, gathers the problems of each level and reports them.
 * A level passes when it was readable and the checker returned nothing. Passing levels go to `out`
 * as the loop runs, problems go to `err`, and one failing level is enough for the failure status,
 * in which case the closing JSON line is left out.
 */
#include "CheckCommand.h"

#include <algorithm>

#include "SeasonLevels.h"
#include "ToolSupport.h"
#include "rules/LevelChecker.h"

int runCheck(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 1 || args[0].empty() || args[0][0] == '-') {
        err << "check: usage: check FILE\n";
        return EXIT_STATUS_USAGE;
    }
    std::vector<std::unique_ptr<LevelData>> levels;
    std::vector<int> unreadable;
    std::string error;
    if (!SeasonLevels::load(args[0], levels, unreadable, error)) {
        err << error << "\n";
        return EXIT_STATUS_FAILURE;
    }
    int failed = 0;
    for (size_t i = 0; i < levels.size(); ++i) {
        // Level numbers start at 1, so levels[0] is looked up in `unreadable` as 1.
        const int number = static_cast<int>(i) + 1;
        std::vector<std::string> problems;
        if (std::find(unreadable.begin(), unreadable.end(), number) != unreadable.end()) {
            problems.push_back("the game cannot load it");
        }
        // A level listed as unreadable is checked too, so load() must leave an object in its slot.
        for (std::string& p : LevelChecker::check(*levels[i])) problems.push_back(std::move(p));
        if (problems.empty()) {
            out << "{\"level\":" << number << ",\"ok\":true,\"dots\":" << levels[i]->getDots().size()
                << ",\"passes\":" << levels[i]->getEdgeCnt() << "}\n";
            continue;
        }
        ++failed;
        for (const std::string& p : problems) err << args[0] << ": level " << number << ": " << p << "\n";
    }
    if (failed > 0) {
        err << args[0] << ": " << failed << " of " << levels.size() << " levels fail\n";
        return EXIT_STATUS_FAILURE;
    }
    out << "{\"checked\":" << levels.size() << ",\"failed\":0}\n";
    return EXIT_STATUS_OK;
}
