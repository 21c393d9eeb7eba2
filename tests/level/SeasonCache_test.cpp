// The store keeps what it read of a season file; a file changed behind its back, whichever way,
// is read again, and a save after that keeps the other writer's change.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include "SeasonFiles.h"
#include "level/LevelModel.h"
#include "level/SeasonCache.h"

namespace {

class SeasonCacheTest : public SeasonFilesTest {
protected:
    // The name of built-in season 1.
    static constexpr const char* NAME = "[level]rseason_1.xml";

    void SetUp() override {
        SeasonFilesTest::SetUp();
        LevelModel::setEncipherOnSave(false);
    }
    void TearDown() override {
        LevelModel::setEncipherOnSave(true);
        SeasonFilesTest::TearDown();
    }

    // Three plain levels of two dots and a line; the first dot of level 2 has type `type`, which
    // changes one digit of the file and nothing else.
    static std::string seasonText(int type) {
        const bool form = LevelModel::isEncipherOnSave();
        LevelModel::setEncipherOnSave(false);
        std::string text = LevelModel::getSeasonStartString(tSeason(2, 3, false, "s", "", ""));
        for (int number = 1; number <= 3; ++number) {
            LevelData level;
            for (int i = 0; i < 2; ++i) {
                auto* dot = new tDotData();
                dot->idx = i;
                dot->pos = 10 * number + i;
                dot->type = number == 2 && i == 0 ? type : DOT_NORMAL;
                level.addDot(dot);
            }
            auto* line = new tLineData();
            line->dot1 = 0;
            line->dot2 = 1;
            level.addLine(line);
            level.addSolution(0);
            level.addSolution(1);
            text += LevelModel::getLevelDataString(number, level);
        }
        LevelModel::setEncipherOnSave(form);
        return text + LevelModel::getSeasonEndString();
    }

    static int firstDotType(const std::string& path, int level) {
        LevelData data;
        EXPECT_TRUE(LevelModel::loadLevelDataFromFile(path, level, data));
        return data.getDots().empty() ? -1 : data.getDots().begin()->second->type;
    }

    static struct timespec modificationTime(const std::string& path) {
        struct stat info {};
        EXPECT_EQ(::stat(path.c_str(), &info), 0);
        return info.st_mtim;
    }

    static void setModificationTime(const std::string& path, const struct timespec& when) {
        const struct timespec times[2] = {when, when};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    }
};

TEST_F(SeasonCacheTest, AFileChangedBehindTheStoresBackIsReadAgainAndKeptBySaves) {
    const std::string before = seasonText(DOT_NORMAL);
    const std::string after = seasonText(DOT_WARP);
    ASSERT_EQ(before.size(), after.size());

    struct Change {
        const char* name;
        // Whether the store's copy has grown old enough to be trusted by the file's identity
        // alone before the change.
        bool settled;
        std::function<void(const std::string& path, const std::string& scratch)> apply;
    };
    const std::vector<Change> changes = {
        // Rewritten in place, the old modification time put back: only the status-change time
        // tells.
        {"in place, same size and modification time", true,
         [&](const std::string& path, const std::string&) {
             const struct timespec old = modificationTime(path);
             writeFile(path, after);
             setModificationTime(path, old);
         }},
        // Another process copies a file of the same size over it, keeping the copy's times.
        {"copied over by another process", true,
         [&](const std::string& path, const std::string& scratch) {
             writeFile(scratch, after);
             setModificationTime(scratch, modificationTime(path));
             const std::string command = "cp --preserve=timestamps '" + scratch + "' '" + path + "'";
             ASSERT_EQ(std::system(command.c_str()), 0);
         }},
        // A new file renamed over it: another inode with the old times.
        {"replaced by a rename", true,
         [&](const std::string& path, const std::string& scratch) {
             writeFile(scratch, after);
             setModificationTime(scratch, modificationTime(path));
             ASSERT_EQ(::rename(scratch.c_str(), path.c_str()), 0);
         }},
        // Rewritten right after the store looked, within the same clock tick: the times may not
        // move at all.
        {"rewritten at once", false,
         [&](const std::string& path, const std::string&) { writeFile(path, after); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        const std::string path = customPath(1);
        const std::string scratch = writableDir() + "/scratch.xml";
        writeFile(path, before);
        if (change.settled) {
            // Let the file's times fall behind the clock before the store first reads it.
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        ASSERT_EQ(firstDotType(path, 2), DOT_NORMAL);
        ASSERT_EQ(firstDotType(path, 2), DOT_NORMAL);
        change.apply(path, scratch);
        ASSERT_EQ(readFile(path), after);

        EXPECT_EQ(firstDotType(path, 2), DOT_WARP);
        LevelData first;
        ASSERT_TRUE(LevelModel::loadLevelDataFromFile(path, 1, first));
        first.getDots().begin()->second->type = DOT_TRIGGER_DIR;
        ASSERT_TRUE(LevelModel::saveLevelDataToFile(path, path, 1, first));
        // The other writer's level 2 survives the save of level 1 and reads back as it wrote it.
        const std::string saved = readFile(path);
        EXPECT_NE(saved.find("<level-2>\n    <dots>\n      <dot idx=\"0\" type=\"1\""), std::string::npos) << saved;
        EXPECT_EQ(firstDotType(path, 2), DOT_WARP);
        EXPECT_EQ(firstDotType(path, 1), DOT_TRIGGER_DIR);
        std::filesystem::remove(path);
    }
}

// A season packaged with the game (a phone's asset) is no file on disk and has no identity to look
// at: the store keeps what it parsed for as long as the file utilities give the same bytes.
TEST_F(SeasonCacheTest, APackagedSeasonIsParsedOnceAndAgainWhenItsBytesChange) {
    class PackagedFiles : public engine::FileSystem {
    public:
        std::optional<std::string> season;
        void addSearchPath(const std::string&) override {}
        std::vector<std::string> getSearchPaths() const override { return {}; }
        std::string fullPathForFilename(const std::string& name) const override {
            return name == NAME && season ? "packaged/" + name : std::string();
        }
        bool isFileExist(const std::string& name) const override { return !fullPathForFilename(name).empty(); }
        std::optional<std::string> readWholeFile(const std::string& name) const override {
            return isFileExist(name) ? season : std::nullopt;
        }
        std::string getWritablePath() const override { return "."; }
    };
    PackagedFiles* files = mServices.setFiles(std::make_unique<PackagedFiles>());
    SeasonCache::clear();

    files->season = seasonText(DOT_NORMAL);
    const std::shared_ptr<SeasonSnapshot> first = SeasonCache::read(NAME);
    ASSERT_EQ(first->state, SeasonDocument::State::Parsed);
    EXPECT_EQ(SeasonCache::read(NAME), first) << "parsed again";
    EXPECT_EQ(LevelModel::getLevelCnt(1, false), 3);
    EXPECT_EQ(firstDotType(NAME, 2), DOT_NORMAL);

    files->season = seasonText(DOT_WARP);  // the same size, one digit changed
    EXPECT_NE(SeasonCache::read(NAME), first);
    EXPECT_EQ(firstDotType(NAME, 2), DOT_WARP);

    files->season.reset();
    EXPECT_EQ(LevelModel::getLevelCnt(1, false), 0);
    SeasonCache::clear();
}

// Saves that follow one another reuse what the store knows, and must still write exactly what the
// first save, which read every level afresh, wrote (for the plain form: the season as it was built
// level by level).
TEST_F(SeasonCacheTest, RepeatedSavesWriteTheSameBytesAsAFreshRewrite) {
    for (const bool enciphered : {false, true}) {
        SCOPED_TRACE(enciphered ? "enciphered" : "plain");
        LevelModel::setEncipherOnSave(enciphered);
        const std::string path = customPath(2);
        writeFile(path, seasonText(DOT_NORMAL));
        LevelData level;
        ASSERT_TRUE(LevelModel::loadLevelDataFromFile(path, 3, level));
        ASSERT_TRUE(LevelModel::saveLevelDataToFile(path, path, 3, level));
        const std::string once = readFile(path);
        if (!enciphered) {
            EXPECT_EQ(once, seasonText(DOT_NORMAL));
        }
        for (int round = 0; round < 3; ++round) {
            ASSERT_TRUE(LevelModel::loadLevelDataFromFile(path, 2, level));
            ASSERT_TRUE(LevelModel::saveLevelDataToFile(path, path, 2, level));
            EXPECT_EQ(readFile(path), once);
        }
        // Switching the form rewrites every level in the other form; switching back gives the
        // same bytes again.
        LevelModel::setEncipherOnSave(!enciphered);
        ASSERT_TRUE(LevelModel::saveLevelDataToFile(path, path, 0, level));
        EXPECT_NE(readFile(path), once);
        LevelModel::setEncipherOnSave(enciphered);
        ASSERT_TRUE(LevelModel::saveLevelDataToFile(path, path, 0, level));
        EXPECT_EQ(readFile(path), once);
        // A delete renumbers what the store kept.
        ASSERT_TRUE(LevelModel::deleteLevelDataInFile(path, 1));
        EXPECT_EQ(LevelModel::getLevelCntOfFile(path), 2);
        EXPECT_EQ(firstDotType(path, 1), DOT_NORMAL);
        LevelData second;
        ASSERT_TRUE(LevelModel::loadLevelDataFromFile(path, 2, second));
        EXPECT_EQ(second.getDots().begin()->first, 30);
        std::filesystem::remove(path);
    }
}

}  // namespace
