#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "level/LevelData.h"
#include "level/LevelGrid.h"
#include "level/LevelModelLoader.h"

class Season1;
class Season11;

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
// The number of levels a parsed season can actually have: 0 below version 2, else `level_cnt`
// bounded by LevelModel::MAX_LEVEL_CNT and by the highest level element present (a missing element
// below that one is an empty level). Levels are numbered 1 to this count.
int countSeasonLevels(rapidxml::xml_document<>& doc, const tSeason& header);
// The same count without the bound of LevelModel::MAX_LEVEL_CNT: every level a file holds, for
// tools that list a file as it is.
int countStoredSeasonLevels(rapidxml::xml_document<>& doc, const tSeason& header);
// Why a rewrite of this parsed season would not carry over everything it holds, or nothing when
// it would: a header that does not match its levels (level_cnt missing, not plain decimal,
// negative, or below a level present; a version other than 2), no `season` root, an element or
// text in the season that is no level, a level twice, or a closing tag that does not match its
// opening tag. `text` is the file's bytes, `doc` its parse with the default flags.
std::string seasonRewriteDamage(const std::string& text, rapidxml::xml_document<>& doc);

// The store of seasons: custom seasons in the writable directory, built-in seasons among the
// assets. Every operation sees the whole file as it stands, and every write rewrites the whole
// file; what was read and written of a file is kept (SeasonCache) only while the file is unchanged,
// so that a load or a save of one level does not decode and encode every level again. Levels are
// numbered from 1. Writes replace the file atomically, so a failed write
// leaves the previous file as it was. Every write is a read-modify-write under the file's lock
// (engine::FileLock), re-reading the file under it, so writers in other processes or threads never
// lose each other's levels; a lock that cannot be had in time refuses the write. A file that is
// rewritten although it could not be read whole (unreadable, malformed, a level that does not
// read, or seasonRewriteDamage) is first kept aside as "<file>.damaged" (".damaged-2" and on when
// that is taken; an earlier copy is never overwritten); when no copy can be kept the write is
// refused. A file holding more than MAX_LEVEL_CNT levels is never rewritten.
class LevelModel : public LevelModelLoader {
public:
    // Whether writes encipher the level bodies. The application keeps this in step with its own
    // setting (MyGame::setSaveLevelEncriptionOn); on until set.
    static void setEncipherOnSave(bool on) { sEncipherOnSave = on; }
    static bool isEncipherOnSave() { return sEncipherOnSave; }
    // Receives the converter's messages (the application's message box); they go nowhere until a
    // handler is set. An empty handler drops them again.
    using MessageHandler = std::function<void(const std::string&)>;
    static void setMessageHandler(MessageHandler handler) { messageHandler() = std::move(handler); }
    // The most levels a season holds: level numbers stay below 1000, which keeps the keys
    // season x 1000 + level of the used-item records of different seasons apart. A save beyond it
    // is refused.
    static constexpr int MAX_LEVEL_CNT = 999;
    // The most dot and line elements one level may hold: a dot for each cell of the grid, a
    // line for each pair of those dots. A level with more is damaged and does not load; the bound
    // keeps the reader's work (every line is checked against the earlier ones) small.
    static constexpr int MAX_DOT_ELEMENTS = LevelGrid::CELL_CNT;
    static constexpr int MAX_LINE_ELEMENTS = MAX_DOT_ELEMENTS * (MAX_DOT_ELEMENTS - 1) / 2;

    // Number of levels; 0 when the season is missing, unreadable, malformed or of a version below 2.
    static int getLevelCnt(int season, bool custom);
    static bool loadLevelData(int season, int level, bool custom, LevelData& out);
    // Replaces level `level`, or appends it when it is one past the last; a level of 0 or less
    // rewrites the season without changing a level. Every level is written in the form the current
    // encipher setting (isEncipherOnSave) chooses.
    static bool saveLevelData(int season, int level, bool custom, LevelData& data);
    // Adds the level after the last one the season holds at the moment of the write (under the
    // lock), so that two writers adding a level both keep theirs. The number the level got, or 0
    // when nothing was written (lastWriteError says why).
    static int appendLevelData(int season, bool custom, LevelData& data);
    // Rewrites every level of the season in the current form (creates an empty season if missing).
    static bool saveLevelDataAll(int season, bool custom);
    // Removes a level; the levels after it move down by one.
    static bool deleteLevelData(int season, int level, bool custom);
    // The level's text (element `level-N`), plain or enciphered as the current setting says.
    static std::string getLevelDataString(int level, LevelData& data);
    // The same text, plain or enciphered as `enciphered` says (whatever the current setting).
    static std::string getLevelDataString(int level, LevelData& data, bool enciphered);
    // A copy of the level (without its author) whose dots are renumbered 0, 1, 2... in cell order,
    // with the lines and the solution following them.
    static LevelData getAlignLevelData(LevelData& data);

    // Removes the temporary files that interrupted saves left in the writable directory (at
    // start-up); nothing else is touched.
    static void removeStaleTemporaryFiles();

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
    static int appendLevelDataToFile(const std::string& path, LevelData& data);
    // Appends as many of `levels` as the season has room for (MAX_LEVEL_CNT), in order. `taken`
    // receives how many, `firstNumber` the number of the first. False, writing nothing, when the
    // season has no room or the write fails (lastWriteError says why).
    // With `refuseDamaged`, a file that would have to be kept aside first is refused instead.
    // With `alreadyThere`, a level whose figure the season holds already (or that came earlier in
    // `levels`) is not appended again but counted there; when none is new, nothing is written.
    static bool appendLevelsToFile(const std::string& path, const std::vector<LevelData>& levels, int& firstNumber,
                                   int& taken, bool refuseDamaged = false, int* alreadyThere = nullptr);
    // The number of levels the file holds, beyond MAX_LEVEL_CNT too (0 when it cannot be read).
    static int getStoredLevelCntOfFile(const std::string& path);

    // Why the last write of this thread failed.
    enum class WriteError {
        None,
        Busy,               // another writer kept the file's lock
        TooManyLevels,      // the file holds more levels than MAX_LEVEL_CNT: it is kept as it is
        SeasonFull,         // no room for another level
        NoDamagedCopy,      // the file must be kept aside first, and no copy could be kept
        Damaged,            // the file is not read whole, and the caller refuses to keep it aside
        NoSuchLevel,        // the level number is not in the season, nor one past its last
        WriteFailed,        // the file could not be replaced (disk full, read-only...)
    };
    static WriteError lastWriteError();
    // A sentence in English about the last failed write, for tools and logs.
    static const std::string& lastWriteErrorText();

    // The season file text: the declaration, the season line and the blank line before the levels,
    // and the blank line and closing line after them.
    static std::string getSeasonStartString(const tSeason& header);
    static std::string getSeasonEndString();

    // ---- Built-in level tables. An instance receives one table level through the loader
    // interface (the static store above needs none); the converter turns rows of the level
    // function table into a season file.

    // Rows of the level function table: 1 to 150 run Season1::q1 to q150, 151 to 190 run
    // Season11::q1 to q40.
    static constexpr int TABLE_ROW_CNT = 190;
    // What the size check reports for a table whose matrix does not have n * n entries.
    static constexpr const char* TABLE_SIZE_ERROR = "Error in the dot-count or the connection-info";
    // Runs the table function of one row; the converter takes it as a parameter so that tests can
    // feed it tables of their own.
    using RowLoader = std::function<void(LevelModel& model, int row)>;

    LevelModel();
    ~LevelModel() override;
    LevelModel(const LevelModel&) = delete;
    LevelModel& operator=(const LevelModel&) = delete;

    // Loads a table row (rows outside 1 to 190 load row 1) through loadLevelHelper.
    void loadLevel1(int row);
    // Takes the lists of one table level; lists that fail the size check leave the model as it
    // was and report TABLE_SIZE_ERROR.
    void loadLevelHelper(std::vector<int>& positions, std::vector<int>& connections,
                         std::vector<int>& solution) override;
    // Builds the level the model holds: the dot types and lines that the connection codes say,
    // dots numbered in table order on the cells of the 13 x 17 grid, and the solution.
    void convertToLevelData(LevelData& out) const;
    // True when the last loadLevelHelper was refused by the size check; the message it reported.
    bool isLastLoadRejected() const { return lastLoadRejected; }
    const std::string& getLastMessage() const { return lastMessage; }

    int getDotCnt() const { return dotCnt; }
    int getEdgeCnt() const { return edgeCnt; }
    int getHintStart() const { return hintStart; }
    void setHintStart(int start) { hintStart = start; }
    std::vector<int>& getSolves() { return solves; }
    std::vector<int>& getSolveResult() { return solveResult; }
    std::vector<int>& getPositions() { return positions; }
    std::vector<int>& getConnections() { return connections; }

    // Converts rows first to last into the custom season file of that number. False when last is
    // below first, when no row held a table that passed the size check, or when the file cannot be
    // written; the previous file is then left as it was.
    static bool cvtSeason1ToXml(int season, int first, int last);
    // The same conversion into any file. A row whose table is refused is written as an empty level
    // (no dots, lines or solution), so that level numbers keep following the rows; those rows are
    // listed in `rejectedRows` when given.
    static bool cvtSeason1ToFile(const std::string& path, int first, int last,
                                 std::vector<int>* rejectedRows = nullptr, const RowLoader& rowLoader = nullptr);
    // The season text of that conversion, or nothing (false) when no row was accepted.
    static bool cvtSeason1ToText(int first, int last, std::string& text, std::vector<int>* rejectedRows = nullptr,
                                 const RowLoader& rowLoader = nullptr);

private:
    int dotCnt = 0;
    int edgeCnt = 0;
    int hintStart = -1;
    std::vector<int> solves;
    std::vector<int> positions;
    std::vector<int> connections;
    std::vector<int> solveResult;
    std::unique_ptr<Season1> season1;
    std::unique_ptr<Season11> season11;
    bool lastLoadRejected = false;
    std::string lastMessage;
    int acceptedLoads = 0;  // lets the converter tell a row that loaded nothing from one that did

    static inline bool sEncipherOnSave = true;
    static MessageHandler& messageHandler() {
        static MessageHandler handler;
        return handler;
    }
    static void showMessage(const std::string& text) {
        if (messageHandler()) messageHandler()(text);
    }
};
