/*
 * Loads the season once to make sure it can be read, parses as XML and has a season element, then
 * has the game's own save routine work from the same path and write the output file. Whether level
 * bodies come out enciphered depends on a setting held by LevelModel, which is switched for that
 * one call and then put back.
 */
#include "SeasonRecoder.h"

#include "ToolCommand.h"
#include "ToolSupport.h"
#include "level/LevelModel.h"
#include "level/SeasonDocument.h"

int recodeSeason(const char* command, bool encipher, const std::vector<std::string>& args, std::ostream& /*out*/,
                 std::ostream& err) {
    if (args.size() != 2) {
        err << command << ": needs FILE and OUT\n";
        return EXIT_STATUS_USAGE;
    }
    const std::string in = absolutePath(args[0]);
    const std::string outPath = absolutePath(args[1]);

    // The game's save treats an unreadable season as empty; the tool refuses it instead, so that a
    // mistyped name never turns into an empty season.
    SeasonDocument document;
    switch (document.load(in)) {
        case SeasonDocument::State::Missing:
        case SeasonDocument::State::Unreadable:
            err << args[0] << ": cannot be read" << fileProblem(in) << "\n";
            return EXIT_STATUS_FAILURE;
        case SeasonDocument::State::Malformed:
            err << args[0] << ": not well-formed XML (" << document.error() << ")\n";
            return EXIT_STATUS_FAILURE;
        case SeasonDocument::State::Parsed:
            break;
    }
    if (document.doc().first_node("season") == nullptr) {
        err << args[0] << ": no season element\n";
        return EXIT_STATUS_FAILURE;
    }

    // The setting outlives this call, so the old value is restored before the result is tested;
    // the failure return below therefore leaves it restored as well.
    const bool before = LevelModel::isEncipherOnSave();
    LevelModel::setEncipherOnSave(encipher);
    LevelData none;
    const bool written = LevelModel::saveLevelDataToFile(in, outPath, 0, none);
    LevelModel::setEncipherOnSave(before);
    if (!written) {
        err << args[1] << ": cannot be written (" << LevelModel::lastWriteErrorText() << ")\n";
        return EXIT_STATUS_FAILURE;
    }
    return EXIT_STATUS_OK;
}
