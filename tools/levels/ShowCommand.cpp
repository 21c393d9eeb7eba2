#include "ShowCommand.h"

#include "ToolSupport.h"
#include "level/LevelModel.h"
#include "level/SeasonDocument.h"

int runShow(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string file;
    std::optional<int> only;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--level") {
            if (i + 1 == args.size() || !(only = parseInt(args[i + 1]))) {
                err << "show: --level needs a level number\n";
                return EXIT_STATUS_USAGE;
            }
            ++i;
        } else if (file.empty() && !args[i].empty() && args[i][0] != '-') {
            file = args[i];
        } else {
            err << "show: unexpected argument \"" << args[i] << "\"\n";
            return EXIT_STATUS_USAGE;
        }
    }
    if (file.empty()) {
        err << "show: no season file given\n";
        return EXIT_STATUS_USAGE;
    }

    SeasonDocument document;
    switch (document.load(absolutePath(file))) {
        case SeasonDocument::State::Missing:
        case SeasonDocument::State::Unreadable:
            err << file << ": cannot be read" << fileProblem(absolutePath(file)) << "\n";
            return EXIT_STATUS_FAILURE;
        case SeasonDocument::State::Malformed:
            err << file << ": not well-formed XML (" << document.error() << ")\n";
            return EXIT_STATUS_FAILURE;
        case SeasonDocument::State::Parsed:
            break;
    }

    // None below version 2, else those the season holds.
    const tSeason header = readSeasonHeader(document.doc());
    // Every level the file holds, beyond the game's limit too: the tool shows a file as it is.
    const int count = countStoredSeasonLevels(document.doc(), header);
    int first = 1;
    int last = count;
    if (only) {
        if (*only < 1 || *only > count) {
            err << file << ": no level " << *only << " (the season has " << count << ")\n";
            return EXIT_STATUS_FAILURE;
        }
        first = last = *only;
    }

    out << seasonJson(header) << "\n";
    for (int number = first; number <= last; ++number) {
        LevelData level;
        const bool loaded = readLevelData(document.doc(), number, level, header.encription);
        std::string line = levelJson(number, level);
        // A level the game cannot load (no dots element, or a body that does not decipher to XML)
        // is shown as far as it was read, and says so.
        if (!loaded) line.insert(line.size() - 1, ",\"loaded\":false");
        out << line << "\n";
    }
    return EXIT_STATUS_OK;
}
