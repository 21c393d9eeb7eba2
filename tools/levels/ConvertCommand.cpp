/*
 * Parses the options, checks the row range and hands the work to LevelModel, which writes the
 * season file. Whether levels are enciphered is a setting of LevelModel as a whole, so it is
 * changed just before the conversion and put back right after it. Rejected rows are named on `err`
 * and listed in the JSON summary, but do not by themselves make the command fail.
 */
#include "ConvertCommand.h"

#include "ToolSupport.h"
#include "level/LevelModel.h"

int runConvert(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::optional<int> first, last;
    std::string file;
    bool plain = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const bool hasValue = i + 1 < args.size();
        if (args[i] == "--first" || args[i] == "--last") {
            // A missing value and one that is not a number both end in the message below.
            const std::optional<int> value = hasValue ? parseInt(args[i + 1]) : std::nullopt;
            if (!value) {
                err << "convert: " << args[i] << " needs a row number\n";
                return EXIT_STATUS_USAGE;
            }
            (args[i] == "--first" ? first : last) = value;
            // Steps over the value, which the loop would otherwise take for an unexpected
            // argument.
            ++i;
        } else if (args[i] == "--out" && hasValue) {
            file = args[++i];
        } else if (args[i] == "--plain") {
            plain = true;
        } else {
            err << "convert: unexpected argument \"" << args[i] << "\"\n";
            return EXIT_STATUS_USAGE;
        }
    }
    if (!first || !last || file.empty()) {
        err << "convert: usage: convert --first A --last B --out FILE [--plain]\n";
        return EXIT_STATUS_USAGE;
    }
    // The converter itself loads row 1 for a row outside the table; a tool user means something else.
    for (int row : {*first, *last}) {
        if (row < 1 || row > LevelModel::TABLE_ROW_CNT) {
            err << "convert: row " << row << " is not a row of the table (1 to " << LevelModel::TABLE_ROW_CNT << ")\n";
            return EXIT_STATUS_USAGE;
        }
    }
    if (*last < *first) {
        err << "convert: the last row is below the first; nothing written\n";
        return EXIT_STATUS_FAILURE;
    }
    const bool wasEnciphering = LevelModel::isEncipherOnSave();
    LevelModel::setEncipherOnSave(!plain);
    std::vector<int> rejected;
    const bool written = LevelModel::cvtSeason1ToFile(absolutePath(file), *first, *last, &rejected);
    // Restored before the result is looked at, so that the failure return below leaves the setting
    // as it was too.
    LevelModel::setEncipherOnSave(wasEnciphering);
    for (int row : rejected) err << "row " << row << ": " << LevelModel::TABLE_SIZE_ERROR << "; written as an empty level\n";
    if (!written) {
        err << file << ": not written\n";
        return EXIT_STATUS_FAILURE;
    }
    // Both ends count: rows 5 to 9 are 9 - 5 + 1 = 5 levels.
    out << "{\"file\":" << jsonString(file) << ",\"levels\":" << (*last - *first + 1) << ",\"rejected\":[";
    for (size_t k = 0; k < rejected.size(); ++k) out << (k ? "," : "") << rejected[k];
    out << "]}\n";
    return EXIT_STATUS_OK;
}
