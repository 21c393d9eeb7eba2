#include "ImportCommand.h"

#include "ToolSupport.h"
#include "level/LevelImport.h"
#include "level/LevelModel.h"
#include "level/SeasonDocument.h"
#include "util/BoundedFile.h"

int runImport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 2) {
        err << "import: needs TEXT_FILE and SEASON_FILE\n";
        return EXIT_STATUS_USAGE;
    }
    // Only a regular file, of at most the size an import takes.
    BoundedFile::Result read = BoundedFile::read(args[0], LevelImport::MAX_TEXT_BYTES);
    if (!read.ok()) {
        err << "import: " << read.error << "\n";
        return EXIT_STATUS_FAILURE;
    }
    const std::string text = std::move(read.content);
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
    // A season that filled up took the first levels only: said on standard error as well.
    if (result.offered > result.imported) err << args[0] << ": " << LevelImport::describe(result) << "\n";
    out << "{\"imported\":" << result.imported << ",\"first\":" << result.firstNewLevel << "}\n";
    return EXIT_STATUS_OK;
}
