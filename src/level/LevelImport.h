#pragma once

#include <string>
#include <vector>

#include "level/LevelData.h"

// Takes shared levels back in: the text that sharing a custom season produces (the level elements
// one after another, enciphered or plain, as the season files hold them), or a whole season file.
// Plain functions over text and files, so that the game's paste and the level tool do the same.
class LevelImport {
public:
    LevelImport() = delete;

    // Clipboards and files beyond this are not taken in.
    static constexpr size_t MAX_TEXT_BYTES = 8u << 20;
    // A text with more level elements than this is not read (a bound on the work of one paste).
    // A season takes at most LevelModel::MAX_LEVEL_CNT levels; an import stops there.
    static constexpr int MAX_SEASON_LEVELS = 10000;

    enum Outcome {
        IMPORTED = 0,
        NO_LEVEL,          // the text holds no level element
        DAMAGED_TEXT,      // the text is not well-formed (a cut or altered copy)
        UNREADABLE_LEVEL,  // a level's body does not decipher or read, or holds no dot
        TOO_LARGE,         // the text is beyond the limits above
        SEASON_UNREADABLE, // the season file to append to exists but cannot be read whole
        WRITE_FAILED,      // the season file could not be replaced (or another writer kept it locked)
        SEASON_FULL,       // the season has no room for another level: nothing imported
        SEASON_OVER_LIMIT, // the season file holds more levels than the limit; it is kept as it is
    };

    struct tResult {
        Outcome outcome = NO_LEVEL;
        int imported = 0;      // levels appended (only with IMPORTED)
        int offered = 0;       // levels the text held; more than `imported` when the season filled up
        int alreadyThere = 0;  // levels of the text the season already held, not appended again
        int firstNewLevel = 0; // the number the first of them got in the season
        int badLevel = 0;      // with UNREADABLE_LEVEL: which level of the text (from 1)
        bool ok() const { return outcome == IMPORTED; }
    };

    // The levels of the text, in order, each renumbered as stored levels are (0, 1, 2... in cell
    // order). On failure `out` is empty and `badLevel` names the first unreadable level.
    static Outcome readLevels(const std::string& text, std::vector<LevelData>& out, int* badLevel = nullptr);

    // Appends the text's levels to the season file (created when missing), writing every level in
    // the form the current encipher setting chooses, as a save does. The file is replaced in one
    // step under its lock, and only when every level of the text reads and at least one is new:
    // otherwise nothing changes. A level whose figure the season already holds (or that came
    // earlier in the same text) is counted as already there and not appended again. The levels
    // beyond the season's room (LevelModel::MAX_LEVEL_CNT) are not taken; `imported` says how many
    // were.
    static tResult appendToFile(const std::string& text, const std::string& seasonPath);
    // The same for a custom season of the writable directory.
    static tResult appendToCustomSeason(const std::string& text, int season);

    // A sentence in English for the level tool.
    static std::string describe(const tResult& result);
};
