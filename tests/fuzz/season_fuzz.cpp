// libFuzzer target for the season reader: any bytes as a whole season file. Every input must be
// read without a crash, a sanitizer report or unbounded work; every level read must come out of
// the writer as text that reads back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/MyGame.h"
#include "level/LevelModel.h"
#include "level/SeasonDocument.h"

namespace {

void checkWrittenLevelReads(int number, LevelData& level) {
    tSeason header;
    header.encription = MyGame::isSaveLevelEncriptionOn();
    std::string text = LevelModel::getSeasonStartString(header) + LevelModel::getLevelDataString(number, level) +
                       LevelModel::getSeasonEndString();
    SeasonDocument written;
    if (written.parse(text) != SeasonDocument::State::Parsed) std::abort();
    LevelData again;
    if (!readLevelData(written.doc(), number, again, readSeasonHeader(written.doc()).encription)) std::abort();
    if (again.getDots().size() != level.getDots().size() || again.getSolution() != level.getSolution()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SeasonDocument document;
    if (document.parse(std::string(reinterpret_cast<const char*>(data), size)) != SeasonDocument::State::Parsed)
        return 0;
    const tSeason header = readSeasonHeader(document.doc());
    const int count = countSeasonLevels(document.doc(), header);
    if (count < 0 || count > LevelModel::MAX_LEVEL_CNT) std::abort();
    // Levels 0 and one past the count are read too: both must fail or be empty, never crash.
    for (int number = 0; number <= count + 1; ++number) {
        LevelData level;
        const bool read = readLevelData(document.doc(), number, level, header.encription);
        if (read && number >= 1 && number <= count) {
            // Both written forms.
            MyGame::setSaveLevelEncriptionOn(number % 2 == 0);
            checkWrittenLevelReads(number, level);
        }
    }
    return 0;
}
