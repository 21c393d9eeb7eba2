// Damaged season files on disk: deep nesting, level counts beyond the levels held, unreadable or
// malformed files at the next save, and temporary files left by interrupted saves.
#include <gtest/gtest.h>

#include "util/ReplacementFiles.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "SeasonFiles.h"
#include "engine/DiskFileSystem.h"
#include "level/CompMan.h"
#include "level/CryptoMan.h"
#include "level/LevelModel.h"
#include "util/AtomicFile.h"

namespace {

const char* DECLARATION = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";

std::string plainLevel(int number, int pos) {
    const std::string n = std::to_string(number);
    return "  <level-" + n + "><dots><dot idx=\"0\" type=\"0\" pos=\"" + std::to_string(pos) +
           "\"/></dots><lines/><solution idxlist=\"\"/></level-" + n + ">\n";
}

std::string plainSeason(const std::string& levelCnt, const std::string& levels) {
    return std::string(DECLARATION) + "<season version=\"2\" level_cnt=\"" + levelCnt +
           "\" encription=\"false\">\n" + levels + "</season>\n";
}

std::string nested(int depth) {
    std::string text;
    text.reserve(static_cast<size_t>(depth) * 7);
    for (int i = 0; i < depth; ++i) text += "<a>";
    for (int i = 0; i < depth; ++i) text += "</a>";
    return text;
}

LevelData oneDotLevel(int pos) {
    LevelData level;
    auto* dot = new tDotData();
    dot->idx = 0;
    dot->pos = pos;
    level.addDot(dot);
    return level;
}

// The pid of a process that has ended, for temporary names that no running game owns.
int endedPid() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

// Disk files whose reads fail for one name, as a file without read permission does for any user
// but root (who may read anything, so the mode alone does not make the read fail).
class UnreadableFileSystem : public engine::DiskFileSystem {
public:
    UnreadableFileSystem(const std::string& root, const std::string& writable, std::string unreadable)
        : engine::DiskFileSystem(root, writable), mUnreadable(std::move(unreadable)) {}
    std::optional<std::string> readWholeFile(const std::string& name) const override {
        if (name == mUnreadable) return std::nullopt;
        return engine::DiskFileSystem::readWholeFile(name);
    }

private:
    std::string mUnreadable;
};

}  // namespace

class DamagedSeasonsTest : public SeasonFilesTest {
protected:
    void SetUp() override {
        SeasonFilesTest::SetUp();
        mEncipherBefore = LevelModel::isEncipherOnSave();
        LevelModel::setEncipherOnSave(false);
    }
    void TearDown() override {
        LevelModel::setEncipherOnSave(mEncipherBefore);
        SeasonFilesTest::TearDown();
    }
    std::string damagedPath(int season) const { return customPath(season) + ".damaged"; }
    bool mEncipherBefore = true;
};

TEST_F(DamagedSeasonsTest, DeepNestingIsRefusedAsMalformed) {
    // A season nested far deeper than the format needs, and a small season whose one enciphered
    // level body nests deeply.
    writeFile(customPath(1), plainSeason("1", "<level-1><dots>" + nested(100000) + "</dots></level-1>"));
    LevelData level;
    EXPECT_EQ(LevelModel::getLevelCnt(1, true), 0);
    EXPECT_FALSE(LevelModel::loadLevelData(1, 1, true, level));

    const std::string body = "<dots>" + nested(300000) + "</dots><lines/><solution idxlist=\"\"/>  ";
    const std::string packet = CompMan::compress(body.data(), body.size());
    writeFile(customPath(2), std::string(DECLARATION) + "<season version=\"2\" level_cnt=\"2\">\n" + "  <level-1>" +
                                 CryptoMan::getCipherString(packet) + "</level-1>\n" + "</season>\n");
    EXPECT_EQ(LevelModel::getLevelCnt(2, true), 1);
    EXPECT_FALSE(LevelModel::loadLevelData(2, 1, true, level));
    EXPECT_TRUE(level.getDots().empty());

    // The depth the format itself uses still reads.
    writeFile(customPath(3), plainSeason("1", plainLevel(1, 20)));
    ASSERT_TRUE(LevelModel::loadLevelData(3, 1, true, level));
    EXPECT_EQ(level.getDots().size(), 1u);
}

TEST_F(DamagedSeasonsTest, TheLevelCountIsBoundedByTheLevelsHeld) {
    const std::string three = plainLevel(1, 14) + plainLevel(2, 15) + plainLevel(3, 16);
    struct Case {
        std::string levelCnt;
        std::string levels;
        int count;
    };
    const Case cases[] = {
        {"2147483647", three, 3},
        {"2000000", three, 3},
        {"3", plainLevel(1, 14) + plainLevel(2, 15), 2},
        {"3", plainLevel(1, 14) + plainLevel(3, 16), 3},  // a gap inside the season is an empty level
        {"2", three, 2},
        {"2147483647", plainLevel(2147483647, 14), 0},  // beyond the largest season there can be
        {"2000000", plainLevel(1, 14) + plainLevel(2000000, 15), 1},
    };
    for (const Case& c : cases) {
        writeFile(customPath(1), plainSeason(c.levelCnt, c.levels));
        EXPECT_EQ(LevelModel::getLevelCnt(1, true), c.count) << c.levelCnt << " " << c.levels;
    }

    // A save appends after the levels held and pads nothing.
    writeFile(customPath(1), plainSeason("2000000", three));
    LevelData level = oneDotLevel(30);
    EXPECT_FALSE(LevelModel::saveLevelData(1, 5, true, level));
    ASSERT_TRUE(LevelModel::saveLevelData(1, 4, true, level));
    EXPECT_EQ(LevelModel::getLevelCnt(1, true), 4);
    EXPECT_LT(readFile(customPath(1)).size(), 2000u);
    EXPECT_NE(readFile(customPath(1)).find("level_cnt=\"4\""), std::string::npos);

    // A season cannot grow past its documented maximum.
    std::string full;
    for (int i = 1; i <= LevelModel::MAX_LEVEL_CNT; ++i) full += plainLevel(i, 14);
    writeFile(customPath(2), plainSeason(std::to_string(LevelModel::MAX_LEVEL_CNT), full));
    EXPECT_EQ(LevelModel::getLevelCnt(2, true), LevelModel::MAX_LEVEL_CNT);
    EXPECT_FALSE(LevelModel::saveLevelData(2, LevelModel::MAX_LEVEL_CNT + 1, true, level));
}

TEST_F(DamagedSeasonsTest, AMalformedSeasonIsKeptAsideBeforeASave) {
    const std::string damaged = plainSeason("2", plainLevel(1, 14) + plainLevel(2, 15)).substr(0, 150);
    writeFile(customPath(1), damaged);
    LevelData level = oneDotLevel(30);
    ASSERT_TRUE(LevelModel::saveLevelData(1, 2, true, level));
    EXPECT_EQ(readFile(damagedPath(1)), damaged);
    EXPECT_EQ(LevelModel::getLevelCnt(1, true), 1);

    // A failed save keeps nothing aside: the damaged file is still in place.
    std::filesystem::remove(damagedPath(1));
    writeFile(customPath(1), damaged);
    AtomicFile::failAtStepForTests(AtomicFile::Step::Rename);
    EXPECT_FALSE(LevelModel::saveLevelData(1, 1, true, level));
    AtomicFile::failAtStepForTests(AtomicFile::Step::None);
    EXPECT_EQ(readFile(customPath(1)), damaged);
    EXPECT_FALSE(std::filesystem::exists(damagedPath(1)));
    ASSERT_TRUE(LevelModel::saveLevelData(1, 1, true, level));
    EXPECT_EQ(readFile(damagedPath(1)), damaged);

    // A second damaged file does not replace the copy kept aside: it gets the next number.
    writeFile(customPath(1), "<season");
    ASSERT_TRUE(LevelModel::saveLevelData(1, 1, true, level));
    EXPECT_EQ(readFile(damagedPath(1)), damaged);
    EXPECT_EQ(readFile(damagedPath(1) + "-2"), "<season");
    writeFile(customPath(1), "<season third");
    ASSERT_TRUE(LevelModel::saveLevelDataAll(1, true));
    EXPECT_EQ(readFile(damagedPath(1) + "-2"), "<season");
    EXPECT_EQ(readFile(damagedPath(1) + "-3"), "<season third");

    // With every copy name taken the save is refused, and the damaged file stays as it is.
    for (int copy = 4; copy <= engine::ReplacementFiles::MAX_DAMAGED_COPIES; ++copy) {
        writeFile(damagedPath(1) + "-" + std::to_string(copy), "older");
    }
    writeFile(customPath(1), "<season last");
    EXPECT_FALSE(LevelModel::saveLevelData(1, 1, true, level));
    EXPECT_EQ(LevelModel::lastWriteError(), LevelModel::WriteError::NoDamagedCopy);
    EXPECT_EQ(readFile(customPath(1)), "<season last");
    EXPECT_EQ(readFile(damagedPath(1)), damaged);
}

TEST_F(DamagedSeasonsTest, AnUnreadableSeasonIsKeptAsideBeforeASave) {
    const std::string text = plainSeason("2", plainLevel(1, 14) + plainLevel(2, 15));
    writeFile(customPath(1), text);
    ASSERT_EQ(::chmod(customPath(1).c_str(), 0), 0);
    engine::FileSystem::install(std::make_unique<UnreadableFileSystem>((mRoot / "assets").string(), writableDir(),
                                                                       customPath(1)));
    LevelData level = oneDotLevel(30);
    EXPECT_EQ(LevelModel::getLevelCnt(1, true), 0);
    EXPECT_FALSE(LevelModel::deleteLevelData(1, 1, true));
    ASSERT_TRUE(LevelModel::saveLevelData(1, 1, true, level));
    // The copy kept aside may keep the old file's mode: made readable again, it holds the old text.
    ASSERT_EQ(::chmod(damagedPath(1).c_str(), 0600), 0);
    EXPECT_EQ(readFile(damagedPath(1)), text);
    // The new season can be read back by its owner, whatever the old file's permissions were.
    struct stat info {};
    ASSERT_EQ(::stat(customPath(1).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0600, 0600u);
}

TEST_F(DamagedSeasonsTest, ALevelWithMoreElementsThanTheGridHoldsDoesNotLoad) {
    std::string dots;
    for (int i = 0; i <= LevelModel::MAX_DOT_ELEMENTS; ++i) dots += "<dot idx=\"" + std::to_string(i) + "\" type=\"0\" pos=\"" + std::to_string(i) + "\"/>";
    writeFile(customPath(1), plainSeason("1", "<level-1><dots>" + dots + "</dots></level-1>"));
    LevelData level;
    EXPECT_FALSE(LevelModel::loadLevelData(1, 1, true, level));

    std::string lines;
    for (int i = 0; i <= LevelModel::MAX_LINE_ELEMENTS; ++i) lines += "<line dot1=\"" + std::to_string(i) + "\"/>";
    writeFile(customPath(1), plainSeason("1", "<level-1><dots/><lines>" + lines + "</lines></level-1>"));
    EXPECT_FALSE(LevelModel::loadLevelData(1, 1, true, level));
}

TEST_F(DamagedSeasonsTest, ASeasonWithADamagedLevelIsKeptAsideBeforeItIsRewritten) {
    // Level 2's enciphered body does not decipher to XML: a rewrite could only write it empty.
    const std::string text = std::string(DECLARATION) + "<season version=\"2\" level_cnt=\"2\">\n" +
                             "  <level-1>" + CryptoMan::getCipherString(CompMan::compress("<dots/>  ", 9)) +
                             "</level-1>\n  <level-2>" + CryptoMan::getCipherString(CompMan::compress("<dots", 5)) +
                             "</level-2>\n</season>\n";
    writeFile(customPath(1), text);
    LevelData level = oneDotLevel(30);
    ASSERT_TRUE(LevelModel::saveLevelData(1, 1, true, level));
    EXPECT_EQ(readFile(damagedPath(1)), text);
    EXPECT_EQ(LevelModel::getLevelCnt(1, true), 2);

    // A season whose levels all read is rewritten without a copy.
    std::filesystem::remove(damagedPath(1));
    ASSERT_TRUE(LevelModel::deleteLevelData(1, 2, true));
    EXPECT_FALSE(std::filesystem::exists(damagedPath(1)));
}

TEST_F(DamagedSeasonsTest, StaleTemporaryFilesGoBeforeASaveAndOnlyThose) {
    writeFile(customPath(1), plainSeason("1", plainLevel(1, 14)));
    const std::string dead = std::to_string(endedPid());
    const std::string mine = std::to_string(::getpid());
    const std::vector<std::string> stale = {".cseason_1.xml.tmp-" + dead + "-1", ".cseason_1.xml.tmp-" + dead + "-77",
                                            ".cseason_1.xml.tmp-" + mine + "-3"};
    const std::vector<std::string> kept = {".cseason_1.xml.tmp-notes", "cseason_1.xml.tmp-" + dead + "-1",
                                           ".cseason_2.xml.tmp-" + dead + "-1", "cseason_1.xml.bak",
                                           ".cseason_1.xml.tmp-1-1"};  // pid 1 is running
    for (const auto& name : stale) writeFile(writableDir() + "/" + name, "partial");
    for (const auto& name : kept) writeFile(writableDir() + "/" + name, "keep");

    LevelData level = oneDotLevel(30);
    ASSERT_TRUE(LevelModel::saveLevelData(1, 1, true, level));
    for (const auto& name : stale) EXPECT_FALSE(std::filesystem::exists(writableDir() + "/" + name)) << name;
    for (const auto& name : kept) EXPECT_EQ(readFile(writableDir() + "/" + name), "keep") << name;
}

// Headers and tags that still parse but do not match the levels: the reader stays forgiving, but
// a save keeps the old bytes aside first, so no level the file held is lost for good.
TEST_F(DamagedSeasonsTest, AHeaderOrTagThatDoesNotMatchItsLevelsIsKeptAsideBeforeASave) {
    const std::string levels = plainLevel(1, 14) + plainLevel(2, 15) + plainLevel(3, 16);
    const std::string good = plainSeason("3", levels);
    auto withHeader = [&](const std::string& attributes) {
        return std::string(DECLARATION) + "<season " + attributes + ">\n" + levels + "</season>\n";
    };
    std::string nulFirst = good;
    nulFirst[0] = '\0';
    std::string badTag = good;
    badTag.replace(badTag.find("<level-3>"), 9, "<lemel-3>");
    std::string bothTags = badTag;
    bothTags.replace(bothTags.find("</level-3>"), 10, "</lemel-3>");
    std::string badClosing = good;
    badClosing.replace(badClosing.find("</level-2>"), 10, "</lemel-2>");
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"level_cnt missing", withHeader("version=\"2\" encription=\"false\"")},
        {"level_cnt 0", plainSeason("0", levels)},
        {"level_cnt -1", plainSeason("-1", levels)},
        {"level_cnt 1", plainSeason("1", levels)},
        {"level_cnt smaller than the levels", plainSeason("2", levels)},
        {"level_cnt 0x10", plainSeason("0x10", levels)},
        {"level_cnt empty", plainSeason("", levels)},
        {"version 0", withHeader("version=\"0\" level_cnt=\"3\" encription=\"false\"")},
        {"version 1", withHeader("version=\"1\" level_cnt=\"3\" encription=\"false\"")},
        {"version -2", withHeader("version=\"-2\" level_cnt=\"3\" encription=\"false\"")},
        {"version empty", withHeader("version=\"\" level_cnt=\"3\" encription=\"false\"")},
        {"root name flipped", std::string(DECLARATION) + "<seasoo version=\"2\" level_cnt=\"3\" encription=\"false\">\n" +
                                  levels + "</seasoo>\n"},
        {"attribute name flipped", withHeader("version=\"2\" level_cnu=\"3\" encription=\"false\"")},
        {"NUL at byte 0", nulFirst},
        {"an opening tag flipped", badTag},
        {"both tags flipped", bothTags},
        {"a closing tag flipped", badClosing},
        {"a level twice", plainSeason("3", levels + plainLevel(2, 17))},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(damagedPath(1));
        writeFile(customPath(1), c.text);
        LevelData level = oneDotLevel(30);
        const int count = LevelModel::getLevelCnt(1, true);
        ASSERT_TRUE(LevelModel::saveLevelData(1, count + 1, true, level)) << c.what;
        EXPECT_EQ(readFile(damagedPath(1)), c.text) << c.what;
        EXPECT_EQ(LevelModel::getLevelCnt(1, true), count + 1) << c.what;
    }

    // Sound files are rewritten without a copy: the writer's own empty season, a later version,
    // and a count above the levels present (the missing ones read as empty).
    const Case sound[] = {
        {"an empty season", plainSeason("0", "")},
        {"version 3", withHeader("version=\"3\" level_cnt=\"3\" encription=\"false\"")},
        {"level_cnt above the levels", plainSeason("5", levels)},
    };
    for (const Case& c : sound) {
        std::filesystem::remove(damagedPath(1));
        writeFile(customPath(1), c.text);
        LevelData level = oneDotLevel(30);
        ASSERT_TRUE(LevelModel::saveLevelData(1, LevelModel::getLevelCnt(1, true) + 1, true, level)) << c.what;
        EXPECT_FALSE(std::filesystem::exists(damagedPath(1))) << c.what;
    }
}

// A file of more levels than the limit is never cut: every write into it is refused and it stays
// byte for byte as it was, while the tool's count still sees all of its levels.
TEST_F(DamagedSeasonsTest, AFileBeyondTheLevelLimitIsNeverRewritten) {
    std::string levels;
    for (int n = 1; n <= LevelModel::MAX_LEVEL_CNT + 1; ++n) levels += plainLevel(n, 14 + n % 100);
    const std::string text = plainSeason(std::to_string(LevelModel::MAX_LEVEL_CNT + 1), levels);
    writeFile(customPath(1), text);
    EXPECT_EQ(LevelModel::getLevelCnt(1, true), LevelModel::MAX_LEVEL_CNT);
    EXPECT_EQ(LevelModel::getStoredLevelCntOfFile(customPath(1)), LevelModel::MAX_LEVEL_CNT + 1);

    LevelData level = oneDotLevel(30);
    EXPECT_FALSE(LevelModel::saveLevelData(1, 1, true, level));
    EXPECT_EQ(LevelModel::lastWriteError(), LevelModel::WriteError::TooManyLevels);
    EXPECT_FALSE(LevelModel::saveLevelDataAll(1, true));
    EXPECT_EQ(LevelModel::appendLevelData(1, true, level), 0);
    EXPECT_FALSE(LevelModel::deleteLevelData(1, 1, true));
    EXPECT_EQ(LevelModel::lastWriteError(), LevelModel::WriteError::TooManyLevels);
    EXPECT_EQ(readFile(customPath(1)), text);
    EXPECT_FALSE(std::filesystem::exists(damagedPath(1)));
}

// Adding levels stops at the limit: a batch takes what there is room for and says how many, a
// single level beyond it is refused.
TEST_F(DamagedSeasonsTest, AddingLevelsStopsAtTheLimit) {
    std::vector<LevelData> levels;
    for (int n = 0; n < 1500; ++n) levels.push_back(oneDotLevel(14 + n % 200));
    int first = 0;
    int taken = 0;
    ASSERT_TRUE(LevelModel::appendLevelsToFile(customPath(1), levels, first, taken));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(taken, LevelModel::MAX_LEVEL_CNT);
    EXPECT_EQ(LevelModel::getStoredLevelCntOfFile(customPath(1)), LevelModel::MAX_LEVEL_CNT);
    const std::string full = readFile(customPath(1));
    LevelData level = oneDotLevel(30);
    EXPECT_EQ(LevelModel::appendLevelData(1, true, level), 0);
    EXPECT_EQ(LevelModel::lastWriteError(), LevelModel::WriteError::SeasonFull);
    EXPECT_FALSE(LevelModel::saveLevelData(1, LevelModel::MAX_LEVEL_CNT + 1, true, level));
    EXPECT_EQ(readFile(customPath(1)), full);
    // Replacing a level of a full season is still a save like any other.
    EXPECT_TRUE(LevelModel::saveLevelData(1, LevelModel::MAX_LEVEL_CNT, true, level));
}
