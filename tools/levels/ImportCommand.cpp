#include "ImportCommand.h"

#include <fstream>
#include <iterator>

#include "ToolSupport.h"
#include "level/LevelImport.h"
#include "level/LevelModel.h"
#include "level/SeasonDocument.h"

int runImport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 2) {
        err << "import: needs TEXT_FILE and SEASON_FILE\n";
        return EXIT_STATUS_USAGE;
    }
    std::ifstream in(args[0], std::ios::binary);
    if (!in) {
        err << args[0] << ": cannot be read\n";
        return EXIT_STATUS_FAILURE;
    }
    std::string text;
    text.reserve(4096);
    char buffer[65536];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<size_t>(in.gcount()));
        if (text.size() > LevelImport::MAX_TEXT_BYTES) break;
    }
    const std::string season = absolutePath(args[1]);

    // The season keeps the form its levels are stored in; a new one is enciphered, as shipped.
    bool encipher = true;
    SeasonDocument existing;
    if (existing.load(season) == SeasonDocument::State::Parsed) encipher = readSeasonHeader(existing.doc()).encription;
    const bool before = LevelModel::isEncipherOnSave();
    LevelModel::setEncipherOnSave(encipher);
    const LevelImport::tResult result = LevelImport::appendToFile(text, season);
    LevelModel::setEncipherOnSave(before);
    if (!result.ok()) {
        err << args[0] << ": " << LevelImport::describe(result) << "\n";
        return EXIT_STATUS_FAILURE;
    }
    out << "{\"imported\":" << result.imported << ",\"first\":" << result.firstNewLevel << "}\n";
    return EXIT_STATUS_OK;
}
