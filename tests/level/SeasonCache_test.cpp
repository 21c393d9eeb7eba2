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
#include "level/SeasonDocument.h"
#include "util/AtomicFile.h"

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
        AtomicFile::failAtStepForTests(AtomicFile::Step::None);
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

// What a save wrote before the store kept anything between calls: every level read afresh from
// the file's bytes and written again with getLevelDataString in the current form. Level `saved`
// becomes `data` (appended when one past the last); or level `deleted` is left out and the ones
// after it move down.
std::string rewriteOf(const std::string& fileText, int saved, const LevelData& data, int deleted = 0) {
    SeasonDocument document;
    EXPECT_EQ(document.parse(fileText), SeasonDocument::State::Parsed);
    const tSeason old = readSeasonHeader(document.doc());
    const int count = countSeasonLevels(document.doc(), old);
    tSeason header = old;
    header.version = std::max(header.version, 2);
    header.encription = LevelModel::isEncipherOnSave();
    header.level_cnt = deleted > 0 ? count - 1 : std::max(count, saved);
    std::string text = LevelModel::getSeasonStartString(header);
    int number = 0;
    for (int i = 1; i <= std::max(count, saved); ++i) {
        if (i == deleted) continue;
        ++number;
        LevelData level;
        if (i == saved) {
            level = data;
            level.setAuthor(data.getAuthor());
        } else {
            readLevelData(document.doc(), i, level, old.encription);
        }
        text += LevelModel::getLevelDataString(number, level);
    }
    return text + LevelModel::getSeasonEndString();
}

// A level of `dots` dots in a row from cell `first`, joined in order, with the solution along them.
LevelData rowLevel(int first, int dots) {
    LevelData level;
    for (int i = 0; i < dots; ++i) {
        auto* dot = new tDotData();
        dot->idx = i;
        dot->pos = first + i;
        dot->type = i == 0 ? DOT_WARP : DOT_NORMAL;
        level.addDot(dot);
        if (i > 0) {
            auto* line = new tLineData();
            line->dot1 = i - 1;
            line->dot2 = i;
            line->type = i % 2 == 0 ? LINE_DOUBLE : LINE_NORMAL;
            level.addLine(line);
        }
        level.addSolution(i);
    }
    return level;
}

// Saves, appends, deletes and a change of form, one after another on one file, write exactly what
// a rewrite of every level read afresh from the file as it stood writes, and loads then give what
// a fresh read of the written file gives. The files: a shipped season, and a plain season edited
// by hand (an author with blanks and an ampersand, a level with a start tag author of its own, a
// dot without an index, a level missing below level_cnt).
TEST_F(SeasonCacheTest, SavesWriteWhatARewriteOfEveryLevelReadAfreshWrites) {
    std::string edited = LevelModel::getSeasonStartString(tSeason(2, 5, false, "edited", "  Ann & Bob ", "by hand"));
    for (int number : {1, 2, 3, 5}) {
        LevelData level = rowLevel(20 * number, 3 + number);
        if (number == 2) level.getDots().begin()->second->idx = -1;
        if (number == 3) level.setAuthor("Eve");
        edited += LevelModel::getLevelDataString(number, level, false);
    }
    edited += LevelModel::getSeasonEndString();
    const std::string shipped = readFile(std::string(VORDA_SOURCE_DIR) + "/assets/res/[level]rseason_1.xml");
    ASSERT_FALSE(shipped.empty());

    struct Start {
        const char* name;
        const std::string& text;
    };
    for (const Start& start : {Start{"shipped season", shipped}, Start{"edited season", edited}}) {
        for (const bool enciphered : {true, false}) {
            SCOPED_TRACE(std::string(start.name) + (enciphered ? ", enciphered" : ", plain"));
            LevelModel::setEncipherOnSave(enciphered);
            const std::string path = customPath(3);
            writeFile(path, start.text);
            SeasonCache::clear();

            auto loaded = [&](int number) {
                LevelData level;
                EXPECT_TRUE(LevelModel::loadLevelDataFromFile(path, number, level));
                return level;
            };
            // Level `number` as the store loads it and as a fresh read of the file gives it.
            auto expectLoadsAsWritten = [&](int number) {
                SeasonDocument document;
                ASSERT_EQ(document.parse(readFile(path)), SeasonDocument::State::Parsed);
                LevelData fresh;
                fresh.setAuthor("none");
                ASSERT_TRUE(readLevelData(document.doc(), number, fresh, readSeasonHeader(document.doc()).encription));
                LevelData stored = loaded(number);
                EXPECT_EQ(LevelModel::getLevelDataString(number, stored, false),
                          LevelModel::getLevelDataString(number, fresh, false));
                EXPECT_EQ(stored.getAuthor(), fresh.getAuthor());
                EXPECT_EQ(stored.getModified(), fresh.getModified());
            };
            auto save = [&](const char* what, int number, const LevelData& level) {
                SCOPED_TRACE(what);
                const std::string expected = rewriteOf(readFile(path), number, level);
                LevelData data = level;
                data.setAuthor(level.getAuthor());
                ASSERT_TRUE(LevelModel::saveLevelDataToFile(path, path, number, data));
                EXPECT_EQ(readFile(path), expected);
                if (number > 0) expectLoadsAsWritten(number);
                expectLoadsAsWritten(number == 1 ? 2 : 1);
            };

            save("a level saved back as it was", 1, loaded(1));
            save("the same level once more", 1, loaded(1));
            LevelData changed = loaded(2);
            changed.getDots().begin()->second->type = DOT_TRIGGER_PATH;
            save("a dot's type changed", 2, changed);
            LevelData grown = loaded(3);
            auto* dot = new tDotData();
            dot->idx = 40;
            dot->pos = 200;
            grown.addDot(dot);
            save("a dot added", 3, grown);
            LevelData shrunk = loaded(5);
            shrunk.getSolution().clear();
            save("the solution removed", 5, shrunk);
            LevelData authored = loaded(4);
            authored.setAuthor("Eve <e@example.org>");
            save("a level with a start tag author of its own", 4, authored);
            save("a level after that one", 5, loaded(5));
            const int count = LevelModel::getLevelCntOfFile(path);
            save("a level appended", count + 1, rowLevel(100, 6));
            {
                SCOPED_TRACE("a level deleted");
                const std::string expected = rewriteOf(readFile(path), 0, LevelData(), 2);
                ASSERT_TRUE(LevelModel::deleteLevelDataInFile(path, 2));
                EXPECT_EQ(readFile(path), expected);
                expectLoadsAsWritten(2);
            }
            LevelModel::setEncipherOnSave(!enciphered);
            save("every level in the other form", 0, LevelData());
            save("a level saved in the other form", 3, loaded(3));
            LevelModel::setEncipherOnSave(enciphered);
            save("and back", 2, loaded(2));
            std::filesystem::remove(path);
        }
    }
}

// A save that replaces one level of a file the store wrote, and fails, leaves the file as it was;
// what the store knows of the file stays what the file holds. (Plain levels, whose changed dot
// type keeps the file's size, so that the size cannot tell the store that its record is wrong.)
TEST_F(SeasonCacheTest, AFailedSaveOfOneLevelLeavesTheFileAndWhatTheStoreReadsFromIt) {
    LevelModel::setEncipherOnSave(false);
    const std::string path = customPath(4);
    writeFile(path, readFile(std::string(VORDA_SOURCE_DIR) + "/assets/res/[level]rseason_1.xml"));
    LevelData level;
    ASSERT_TRUE(LevelModel::loadLevelDataFromFile(path, 7, level));
    ASSERT_TRUE(LevelModel::saveLevelDataToFile(path, path, 7, level));
    const int typeBefore = firstDotType(path, 8);
    for (const AtomicFile::Step step : {AtomicFile::Step::Write, AtomicFile::Step::Rename}) {
        SCOPED_TRACE(static_cast<int>(step));
        const std::string before = readFile(path);
        LevelData changed;
        ASSERT_TRUE(LevelModel::loadLevelDataFromFile(path, 8, changed));
        changed.getDots().begin()->second->type = typeBefore == DOT_WARP ? DOT_NORMAL : DOT_WARP;
        // The file's times fall behind the clock, so that the store trusts what it keeps of the
        // file without comparing bytes: a record the failed save had changed would be believed.
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        AtomicFile::failAtStepForTests(step);
        EXPECT_FALSE(LevelModel::saveLevelDataToFile(path, path, 8, changed));
        AtomicFile::failAtStepForTests(AtomicFile::Step::None);
        EXPECT_EQ(readFile(path), before);
        EXPECT_EQ(firstDotType(path, 8), typeBefore);
        LevelData other;
        ASSERT_TRUE(LevelModel::loadLevelDataFromFile(path, 9, other));
        const std::string expected = rewriteOf(before, 9, other);
        ASSERT_TRUE(LevelModel::saveLevelDataToFile(path, path, 9, other));
        EXPECT_EQ(readFile(path), expected);
    }
}

}  // namespace
