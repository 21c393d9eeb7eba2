// libFuzzer target for one enciphered level body: the input is the body as it comes out of the
// decompressor (the XML of dots, lines and solution). It is compressed and enciphered into a
// one-level season, which is then read the way the game reads it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "level/CompMan.h"
#include "level/CryptoMan.h"
#include "level/LevelModel.h"
#include "level/SeasonDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string packet = CompMan::compress(reinterpret_cast<const char*>(data), size);
    const std::string season = "<season version=\"2\" level_cnt=\"1\"><level-1>" + CryptoMan::getCipherString(packet) +
                               "</level-1></season>";
    SeasonDocument document;
    if (document.parse(season) != SeasonDocument::State::Parsed) std::abort();
    if (countSeasonLevels(document.doc(), readSeasonHeader(document.doc())) != 1) std::abort();
    LevelData level;
    const bool read = readLevelData(document.doc(), 1, level, true);
    // An empty body is an empty level; a body that reads yields at most what the grid can hold.
    if (size == 0 && (!read || !level.getDots().empty())) std::abort();
    if (level.getDots().size() > static_cast<size_t>(LevelModel::MAX_DOT_ELEMENTS)) std::abort();
    if (level.getLines().size() > static_cast<size_t>(LevelModel::MAX_LINE_ELEMENTS)) std::abort();
    return 0;
}
