/*
 * Loads a season file and reads its levels in number order, telling a file that cannot be opened
 * from one that is not well-formed. Both lists are cleared only after a successful parse, so a
 * failed load leaves them as they were.
 */
#include "SeasonLevels.h"

#include "ToolSupport.h"
#include "level/LevelModel.h"
#include "level/SeasonDocument.h"

bool SeasonLevels::load(const std::string& path, std::vector<std::unique_ptr<LevelData>>& levels,
                        std::vector<int>& unreadable, std::string& error) {
    SeasonDocument document;
    switch (document.load(absolutePath(path))) {
        case SeasonDocument::State::Missing:
        case SeasonDocument::State::Unreadable:
            error = path + ": cannot be read" + fileProblem(absolutePath(path));
            return false;
        case SeasonDocument::State::Malformed:
            error = path + ": not well-formed XML (" + document.error() + ")";
            return false;
        case SeasonDocument::State::Parsed:
            break;
    }
    const tSeason header = readSeasonHeader(document.doc());
    // Every level the file holds, beyond the game's limit too: the tool shows a file as it is.
    const int count = countStoredSeasonLevels(document.doc(), header);
    levels.clear();
    unreadable.clear();
    for (int number = 1; number <= count; ++number) {
        auto level = std::make_unique<LevelData>();
        // An unreadable level is noted but still pushed, so level N stays at index N - 1.
        if (!readLevelData(document.doc(), number, *level, header.encription)) unreadable.push_back(number);
        levels.push_back(std::move(level));
    }
    return true;
}
