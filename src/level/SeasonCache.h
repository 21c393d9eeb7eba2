#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "level/LevelData.h"
#include "level/SeasonDocument.h"

struct tSeason;

// What the store knows of one level of a cached season file.
struct CachedLevel {
    // The level as readLevelData reads it from the file, once it has been read: the result, the
    // content, the modified flag it leaves, and the author it sets (when the season has one).
    bool decoded = false;
    bool readResult = false;
    std::shared_ptr<const LevelData> content = noLevel();
    bool modified = false;
    bool setsAuthor = false;
    std::string author;
    // Whether the content reads back unchanged from the text the writer writes for it.
    bool roundTrips = false;
    // The level's text between its start and end tags exactly as the writer writes the decoded
    // level, per form ([0] plain, [1] enciphered), once known.
    std::shared_ptr<const std::string> body[2];
    // In a season this process wrote: whether the level's text in the file (from its start tag
    // through the line ends after its end tag) is exactly what the writer writes for this level
    // under the same number in the file's form, so that a rewrite can copy it as it stands.
    bool textIsWriters = false;

    // One empty level shared by every record not decoded yet, so that making room for the levels
    // of a season allocates nothing per level.
    static const std::shared_ptr<const LevelData>& noLevel();
};

// One season file as this process last read or wrote it. Level numbers are 1-based.
struct SeasonSnapshot {
    SeasonDocument::State state = SeasonDocument::State::Missing;
    std::string text;  // the file's bytes
    std::shared_ptr<tSeason> header;
    // The number of levels the season holds (countSeasonLevels), once known.
    std::optional<int> levelCnt;
    // The number of levels the file holds, beyond LevelModel::MAX_LEVEL_CNT too
    // (countStoredSeasonLevels), once known.
    std::optional<int> storedLevelCnt;
    // In a season this process wrote: where each level's text starts in `text` (index 0 is level
    // 1), followed by where the closing text starts. Empty for a season read from a file.
    std::vector<size_t> levelTextStarts;
    // What a rewrite would not carry over (seasonRewriteDamage), once known; empty for a season
    // this process wrote.
    std::optional<std::string> rewriteDamage;
    // Parsed on first need: a snapshot made from a write may never need it.
    std::unique_ptr<SeasonDocument> document;
    std::vector<CachedLevel> levels;  // index 0 is level 1; grown on demand

    CachedLevel& level(int number);
    SeasonDocument& parsedDocument();
};

// The season files read and written by this process, so that loading or saving one level does not
// decode and re-encode every level of the file. A file is taken from the cache only while its
// identity is unchanged: device, inode, size, modification and status-change times to the
// nanosecond. Because file times advance in clock ticks, a file that another writer could have
// replaced within the tick of our last look (same size, same times) is compared byte for byte
// with what we hold before it is trusted. A file that is no regular file on disk (a phone's
// packaged season) is read through the file utilities every time and parsed again only when its
// bytes differ from what we hold.
class SeasonCache {
public:
    SeasonCache() = delete;

    // The file named as the file utilities name it (an absolute path or an asset name), read
    // afresh when it changed or was never seen. Missing, unreadable and malformed files give
    // snapshots in those states (none of them is kept).
    static std::shared_ptr<SeasonSnapshot> read(const std::string& name);
    // Records that `snapshot` (whose text is what was just written) is now the file's content.
    static void wrote(const std::string& name, std::shared_ptr<SeasonSnapshot> snapshot);
    // Forgets the file when `snapshot` is what is kept for it and nothing but the cache and the
    // caller holds it: the caller's reference is then the only one, and it may change the snapshot
    // in place (and hand it back with wrote). False, changing nothing, otherwise.
    static bool release(const std::string& name, const std::shared_ptr<SeasonSnapshot>& snapshot);
    // Forgets every file (for tests that change files in ways the cache must not see).
    static void clear();
};
