/*
 * Turns the arguments into a date and a set of kinds, runs DailyGenerator to its end and hands on
 * the season text. The generator works in steps, and its error, levels and text are read only
 * after step() has returned false. Without --out the text itself goes to `out`; with it the text
 * goes to the file and `out` gets a JSON summary. The verbose lines go to `err`, which keeps them
 * out of the season text.
 */
#include "DailyCommand.h"

#include "ToolCommand.h"
#include "ToolSupport.h"
#include "daily/DailyDate.h"
#include "daily/DailyGenerator.h"
#include "daily/DailyKinds.h"
#include "util/AtomicFile.h"

int runDaily(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::optional<DailyDate> date;
    // --kinds and --cleared both overwrite this value, so the later of the two on the command line
    // counts.
    unsigned kinds = DailyKinds::ALL;
    std::string outFile;
    bool verbose = false;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--kinds" && i + 1 < args.size()) {
            const std::optional<unsigned> parsed = DailyKinds::parse(args[++i]);
            if (!parsed) {
                err << "daily: --kinds needs \"all\", \"plain\" or a comma-separated list of "
                    << DailyKinds::names(DailyKinds::ALL) << "\n";
                return EXIT_STATUS_USAGE;
            }
            kinds = *parsed;
        } else if (args[i] == "--cleared" && i + 1 < args.size()) {
            const std::optional<int> cleared = parseInt(args[++i]);
            if (!cleared || *cleared < 0) {
                err << "daily: --cleared needs a number of 0 or more\n";
                return EXIT_STATUS_USAGE;
            }
            kinds = DailyKinds::forClearedLevels(*cleared);
        } else if (args[i] == "--out" && i + 1 < args.size()) {
            outFile = args[++i];
        } else if (args[i] == "--verbose") {
            verbose = true;
        } else if (!date && args[i].rfind("--", 0) != 0) {
            // Only the first argument without a leading -- is read as the date. A second one ends
            // in the error below, and so does an option whose value is missing at the end of the
            // line.
            date = DailyDate::parse(args[i]);
            if (!date) {
                err << "daily: \"" << args[i] << "\" is not a date (YYYY-MM-DD or YYYYMMDD, from 1970)\n";
                return EXIT_STATUS_USAGE;
            }
        } else {
            err << "daily: unexpected argument \"" << args[i] << "\"\n";
            return EXIT_STATUS_USAGE;
        }
    }
    if (!date) {
        err << "daily: a date is needed (YYYY-MM-DD)\n";
        return EXIT_STATUS_USAGE;
    }

    DailyGenerator generator(*date, kinds);
    while (generator.step()) {
    }
    // step() returning false only says that the work has ended, so failure has to be asked for
    // separately before the levels are used.
    if (generator.hasFailed()) {
        err << "daily: " << generator.error() << "\n";
        return EXIT_STATUS_FAILURE;
    }
    if (verbose) {
        for (size_t i = 0; i < generator.levels().size(); ++i) {
            const DailyLevel& level = generator.levels()[i];
            err << date->text() << " level " << i + 1 << ": difficulty " << level.measure.difficulty << ", dots "
                << level.level->getDots().size() << ", passes " << level.level->getEdgeCnt() << "\n";
        }
    }
    const std::string text = generator.seasonText();
    if (outFile.empty()) {
        out << text;
        return EXIT_STATUS_OK;
    }
    std::string why;
    if (!AtomicFile::replace(outFile, text, &why)) {
        err << outFile << ": cannot be written (" << why << ")\n";
        return EXIT_STATUS_FAILURE;
    }
    out << "{\"date\":\"" << date->text() << "\",\"kinds\":\"" << DailyKinds::names(generator.kinds())
        << "\",\"levels\":" << generator.levels().size() << "}\n";
    return EXIT_STATUS_OK;
}
