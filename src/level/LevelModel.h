#pragma once

#include <string>

#include <rapidxml/rapidxml.hpp>

#include "level/LevelData.h"

// The header of a season file: the attributes of its `season` element.
struct tSeason {
    int version = 2;
    int level_cnt = 0;
    bool encription = true;
    std::string name;
    std::string author;
    std::string comments;

    tSeason() = default;
    tSeason(int version_, int levelCnt, bool encription_, std::string name_, std::string author_,
            std::string comments_)
        : version(version_), level_cnt(levelCnt), encription(encription_), name(std::move(name_)),
          author(std::move(author_)), comments(std::move(comments_)) {}
};

// Reads the header of a parsed season document; the defaults when it has no `season` element.
tSeason readSeasonHeader(rapidxml::xml_document<>& doc);
// Reads level `level` of a parsed season document into `out` (emptied first). False when the
// document has no `season` element, the level has no `dots` element, or an enciphered body does not
// decipher to XML; true with an empty level when the level's element is missing.
bool readLevelData(rapidxml::xml_document<>& doc, int level, LevelData& out, bool enciphered);

// The store of seasons: custom seasons in the writable directory, built-in seasons among the
// assets. Every operation opens, parses and (when writing) rewrites the whole file; nothing is kept
// between calls. Levels are numbered from 1. Writes replace the file atomically, so a failed write
// leaves the previous file as it was.
class LevelModel {
public:
    LevelModel() = delete;

    // Number of levels; 0 when the season is missing, unreadable, malformed or of a version below 2.
    static int getLevelCnt(int season, bool custom);
    static bool loadLevelData(int season, int level, bool custom, LevelData& out);
    // Replaces level `level`, or appends it when it is one past the last; a level of 0 or less
    // rewrites the season without changing a level. Every level is written in the form the current
    // encipher setting (MyGame::isSaveLevelEncriptionOn) chooses.
    static bool saveLevelData(int season, int level, bool custom, LevelData& data);
    // Rewrites every level of the season in the current form (creates an empty season if missing).
    static bool saveLevelDataAll(int season, bool custom);
    // Removes a level; the levels after it move down by one.
    static bool deleteLevelData(int season, int level, bool custom);
    // The level's text (element `level-N`), plain or enciphered as the current setting says.
    static std::string getLevelDataString(int level, LevelData& data);
    // A copy of the level (without its author) whose dots are renumbered 0, 1, 2... in cell order,
    // with the lines and the solution following them.
    static LevelData getAlignLevelData(LevelData& data);

    // The season's file: "<writable dir>/cseason_N.xml" for a custom season, the asset name
    // "[level]rseason_N.xml" for a built-in one.
    static std::string getSeasonFileName(int season, bool custom);

    // The same operations on a season file named directly (an absolute path, or an asset name),
    // for tools. The save writes the rewritten season to `outPath`, which may equal `inPath`.
    static int getLevelCntOfFile(const std::string& path);
    static bool loadLevelDataFromFile(const std::string& path, int level, LevelData& out);
    static bool saveLevelDataToFile(const std::string& inPath, const std::string& outPath, int level,
                                    LevelData& data);
    static bool deleteLevelDataInFile(const std::string& path, int level);

    // The season file text: the declaration, the season line and the blank line before the levels,
    // and the blank line and closing line after them.
    static std::string getSeasonStartString(const tSeason& header);
    static std::string getSeasonEndString();
};
