/*
 * Checks the settings, progress, score and page arithmetic that MyGame keeps in static state. Each
 * test runs on its own temporary directory for season files and an in-memory store, so what was
 * saved can be compared entry by entry. Setters change memory, saveSettings() writes the store and
 * loadSettings() reads it back, converting an older progress format on the way. Level counts come
 * from the season files, so a test of pages or totals writes those first. Tests that load several
 * cases in a loop reset the static state before each one.
 */
#include "support/ScopedGameServices.h"
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <string>

#include "app/MyGame.h"
#include "engine/DiskFileSystem.h"
#include "engine/MemoryKeyValueStore.h"
#include "level/LevelModel.h"

namespace {

namespace fs = std::filesystem;

// A temporary asset root holding built-in season headers, a writable directory below it, an
// in-memory store and MyGame's state as at process start.
class MyGameSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "vorda-settings-XXXXXX").string();
        // mkdtemp() replaces the X characters in place, hence the mutable buffer. The root is
        // assigned only after it succeeded; on failure TearDown gets an empty path and removes
        // nothing.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        // Built-in seasons are read from the root and custom ones from the data directory, which
        // does not exist until something such as writeSeason() creates it.
        services.setFiles(std::make_unique<engine::DiskFileSystem>(root.string(), (root / "data").string()));
        store = services.store();
    }
    void TearDown() override {
        std::error_code ec;
        // The overload with an error code does not throw, so a directory that cannot be removed
        // does not fail the test.
        fs::remove_all(root, ec);
    }

    // The count appears twice, in the header and as the number of the last element; a season of 0
    // levels gets no element.
    static void writeSeason(const fs::path& path, int levelCnt) {
        fs::create_directories(path.parent_path());
        std::ofstream out(path);
        out << "<season version=\"2\" level_cnt=\"" << levelCnt
            << "\" encription=\"false\" name=\"S\" author=\"A\" comments=\"C\">\n";
        // The last level's element is enough for the season to hold levelCnt levels.
        if (levelCnt > 0) out << "<level-" << levelCnt << "/>\n";
        out << "</season>\n";
    }
    void builtInSeasons(int count1, int count2, int count3) {
        writeSeason(root / "[level]rseason_1.xml", count1);
        writeSeason(root / "[level]rseason_2.xml", count2);
        writeSeason(root / "[level]rseason_3.xml", count3);
    }
    // Custom seasons lie in the writable directory under a name of their own, so custom season 1
    // and built-in season 1 can exist side by side.
    void customSeason(int season, int levelCnt) {
        writeSeason(root / "data" / ("cseason_" + std::to_string(season) + ".xml"), levelCnt);
    }
    // Writes to the store directly, past the clamping setters, so that a test can plant values out
    // of range or in the older format.
    void storeProgress(int seasons, int levels) {
        store->setInt("gSeasonCleared", seasons);
        store->setInt("gLevelCleared", levels);
    }

    ScopedGameServices services;
    fs::path root;
    engine::MemoryKeyValueStore* store = nullptr;
};

TEST_F(MyGameSettingsTest, FreshInstallLoadsTheDefaults) {
    builtInSeasons(150, 150, 150);
    MyGame::loadSettings();
    EXPECT_TRUE(MyGame::isSpeakerOn());
    EXPECT_TRUE(MyGame::isVibratorOn());
    EXPECT_EQ(MyGame::getSeasonCleared(), 0);
    EXPECT_EQ(MyGame::getLevelCleared(), 0);
    EXPECT_EQ(MyGame::getHighScore(), 0);
    EXPECT_EQ(MyGame::getHeldStarPoint(), 900);
    EXPECT_TRUE(store->entries().empty());  // loading writes nothing unless it converts
}

TEST_F(MyGameSettingsTest, LoadClampsNegativeProgressAndScoreOnly) {
    builtInSeasons(150, 150, 150);
    store->setInt("gSeasonCleared", -5);
    store->setInt("gLevelCleared", -2);
    store->setInt("gHighScore", -1);
    store->setInt("gHeldStarPoint", -20);
    store->setInt("gSeenCntOfLevelEditorHelp", -3);
    store->setBool("gSpeakerOn", false);
    MyGame::loadSettings();
    EXPECT_EQ(MyGame::getSeasonCleared(), 0);
    EXPECT_EQ(MyGame::getLevelCleared(), 0);
    EXPECT_EQ(MyGame::getHighScore(), 0);
    // Star points and the help counter are neither progress nor score, so a stored negative
    // survives the load.
    EXPECT_EQ(MyGame::getHeldStarPoint(), -20);
    EXPECT_EQ(MyGame::getSeenCntOfLevelEditorHelp(), -3);
    EXPECT_FALSE(MyGame::isSpeakerOn());

    store->setInt("gSeasonCleared", 7);
    // Loading again without a reset replaces the values already in memory.
    MyGame::loadSettings();
    EXPECT_EQ(MyGame::getSeasonCleared(), 7);  // no upper clamp on load
}

TEST_F(MyGameSettingsTest, SettersClampProgress) {
    struct Case {
        int value, seasons, levels;
    };
    // Seasons are held between 0 and 3, while levels have only the lower bound: 7 becomes 3
    // seasons but stays 7 levels.
    const Case cases[] = {{7, 3, 7}, {-1, 0, 0}, {2, 2, 2}, {3, 3, 3}};
    for (const Case& c : cases) {
        MyGame::setSeasonCleared(c.value);
        MyGame::setLevelCleared(c.value);
        EXPECT_EQ(MyGame::getSeasonCleared(), c.seasons) << c.value;
        EXPECT_EQ(MyGame::getLevelCleared(), c.levels) << c.value;
    }
}

TEST_F(MyGameSettingsTest, OlderProgressFormatIsConvertedAndRewritten) {
    builtInSeasons(150, 150, 150);
    struct Case {
        int storedSeasons, storedLevels, seasons, levels;
    };
    // In the older format the season count is 0 and the level count runs on across the seasons, so
    // whole seasons are taken off it: 320 - 150 - 150 leaves 20 in the third season, and 299 - 150
    // leaves 149 in the second. Exactly 150 means one cleared season and no level of the next.
    const Case cases[] = {
        {0, 320, 2, 20}, {0, 300, 2, 0}, {0, 299, 1, 149}, {0, 150, 1, 0},
        {0, 149, 0, 149}, {1, 320, 1, 320},  // the newer format is never converted
    };
    for (const Case& c : cases) {
        MyGame::resetStateForTests();
        storeProgress(c.storedSeasons, c.storedLevels);
        MyGame::loadSettings();
        EXPECT_EQ(MyGame::getSeasonCleared(), c.seasons) << c.storedLevels;
        EXPECT_EQ(MyGame::getLevelCleared(), c.levels) << c.storedLevels;
        // The load itself has to store the converted pair. The default of -1 keeps a missing key
        // from passing as 0.
        EXPECT_EQ(store->getInt("gSeasonCleared", -1), c.seasons) << c.storedLevels;
        EXPECT_EQ(store->getInt("gLevelCleared", -1), c.levels) << c.storedLevels;
    }
}

// Without the season files the sizes are unknown (0); converting would turn any progress into two
// cleared seasons and store that.
TEST_F(MyGameSettingsTest, MissingSeasonFilesLeaveOlderProgressAlone) {
    storeProgress(0, 40);
    MyGame::loadSettings();
    EXPECT_EQ(MyGame::getSeasonCleared(), 0);
    EXPECT_EQ(MyGame::getLevelCleared(), 40);
    EXPECT_EQ(store->getInt("gSeasonCleared", -1), 0);
}

TEST_F(MyGameSettingsTest, SavedSettingsLoadBack) {
    builtInSeasons(150, 150, 150);
    MyGame::setSpeakerOn(false);
    MyGame::setVibratorOn(false);
    MyGame::setShapesOn(true);
    MyGame::setSeasonCleared(1);
    MyGame::setLevelCleared(12);
    MyGame::setSeenCntOfLevelEditorHelp(2);
    MyGame::setHighScore(77);
    MyGame::setHeldStarPoint(450);
    EXPECT_TRUE(store->entries().empty());  // setters change memory only
    MyGame::saveSettings();
    const std::map<std::string, std::string> expected{
        {"gSpeakerOn", "false"}, {"gVibratorOn", "false"}, {"gShapesOn", "true"}, {"gSeasonCleared", "1"},
        {"gLevelCleared", "12"}, {"gSeenCntOfLevelEditorHelp", "2"}, {"gHighScore", "77"}, {"gHeldStarPoint", "450"}};
    // The whole map is compared, so a missing, renamed or additional key fails just like a wrong
    // value.
    EXPECT_EQ(store->entries(), expected);

    // Puts memory back to the defaults, so the values checked below can only come from the store.
    MyGame::resetStateForTests();
    MyGame::loadSettings();
    EXPECT_FALSE(MyGame::isSpeakerOn());
    EXPECT_FALSE(MyGame::isVibratorOn());
    EXPECT_TRUE(MyGame::isShapesOn());
    EXPECT_EQ(MyGame::getSeasonCleared(), 1);
    EXPECT_EQ(MyGame::getLevelCleared(), 12);
    EXPECT_EQ(MyGame::getSeenCntOfLevelEditorHelp(), 2);
    EXPECT_EQ(MyGame::getHighScore(), 77);
    EXPECT_EQ(MyGame::getHeldStarPoint(), 450);
}

TEST_F(MyGameSettingsTest, MasterModeScoresByFailuresAndRaisesTheHighScore) {
    MyGame::setGameMode(MODE_MASTER);
    struct Case {
        int failedCnt, points;
    };
    // A level without failures gives 13 points, each failure takes one off, and from three
    // failures on it stays at 10. None of these passes the high score of 100.
    const Case cases[] = {{0, 13}, {1, 12}, {2, 11}, {3, 10}, {7, 10}};
    for (const Case& c : cases) {
        MyGame::setScore(0);
        MyGame::setHighScore(100);
        EXPECT_TRUE(MyGame::calcScore(5, c.failedCnt));
        EXPECT_EQ(MyGame::getScore(), c.points) << c.failedCnt;
        EXPECT_EQ(MyGame::getHighScore(), 100);
    }
    // 95 + 13 = 108 passes the high score, which is raised to the new score.
    MyGame::setScore(95);
    EXPECT_TRUE(MyGame::calcScore(1, 0));
    EXPECT_EQ(MyGame::getHighScore(), 108);

    // Outside master mode calcScore() returns false and adds nothing, so the 108 from above stays.
    for (MyGameMode mode : {MODE_NORMAL, MODE_CUSTOM}) {
        MyGame::setGameMode(mode);
        EXPECT_FALSE(MyGame::calcScore(1, 0));
        EXPECT_EQ(MyGame::getScore(), 108);
    }
}

TEST_F(MyGameSettingsTest, StarPointsAreSpentOnlyWhenEnoughAreHeld) {
    MyGame::setHeldStarPoint(99);
    EXPECT_FALSE(MyGame::consumStarPoint(100));
    EXPECT_EQ(MyGame::getHeldStarPoint(), 99);
    // Holding exactly the price is enough and leaves 0. The refusal above took nothing, not even
    // part of the price.
    MyGame::setHeldStarPoint(100);
    EXPECT_TRUE(MyGame::consumStarPoint(100));
    EXPECT_EQ(MyGame::getHeldStarPoint(), 0);
}

TEST_F(MyGameSettingsTest, PagesOfThirtyLevels) {
    builtInSeasons(150, 150, 45);
    const std::pair<int, int> maxPages[] = {{0, 0}, {1, 1}, {30, 1}, {31, 2}, {60, 2}, {61, 3}};
    for (auto [levels, pages] : maxPages) EXPECT_EQ(MyGame::getMaxPage(levels), pages) << levels;

    struct Case {
        int season, level, page;
    };
    // The level is held to the size of its season before the page is worked out: 500 in season 1
    // counts as 150 and gives page 5, and 100 in season 5 counts as 45 of season 3 and gives page
    // 2. Level 0 opens page 1. Season -2 must not be taken for the third, whose 45 levels could
    // not give page 3.
    const Case cases[] = {
        {1, 31, 2}, {1, 30, 1}, {1, 150, 5}, {1, 500, 5}, {0, 0, 1}, {-2, 61, 3},
        {3, 40, 2}, {5, 40, 2}, {5, 100, 2},  // seasons past the last are counted as the last
    };
    for (const Case& c : cases) EXPECT_EQ(MyGame::getPage(c.season, c.level), c.page) << c.season << "/" << c.level;

    // In custom mode the same call looks at the custom season files, so the built-in season 1 of
    // 150 levels no longer matters.
    MyGame::setGameMode(MODE_CUSTOM);
    EXPECT_EQ(MyGame::getPage(1, 31), 1);  // a custom season without levels
    customSeason(1, 40);
    // With 40 levels, 35 is in range and lies on the second page, which starts at 31.
    EXPECT_EQ(MyGame::getPage(1, 35), 2);
}

TEST_F(MyGameSettingsTest, LastClearedPageShowsTheNextLevel) {
    builtInSeasons(150, 150, 150);
    MyGame::setSeasonCleared(1);
    MyGame::setLevelCleared(59);
    // 59 + 1 = 60 is the last level of page 2; one more cleared level would open page 3.
    EXPECT_EQ(MyGame::getLastClearedPage(2), 2);  // level 60 of the season being played
    EXPECT_EQ(MyGame::getLastClearedPage(1), 1);  // a cleared season opens on its first page
    EXPECT_EQ(MyGame::getLastClearedPage(0), 1);
    MyGame::setSeasonCleared(0);
    EXPECT_EQ(MyGame::getLastClearedPage(0), 2);  // season 0 is season 1
}

TEST_F(MyGameSettingsTest, UsedItemsArePerSeasonAndLevel) {
    // A used solution also counts as a used hint, but not the other way round. Season and level
    // are kept in order, so (7, 2) is not (2, 7).
    MyGame::setUsedItemShowSolution(2, 7);
    EXPECT_TRUE(MyGame::isUsedItemShowSolution(2, 7));
    EXPECT_TRUE(MyGame::isUsedItemShowHint(2, 7));
    EXPECT_FALSE(MyGame::isUsedItemShowHint(7, 2));
    MyGame::setUsedItemShowHint(3, 4);
    EXPECT_TRUE(MyGame::isUsedItemShowHint(3, 4));
    EXPECT_FALSE(MyGame::isUsedItemShowSolution(3, 4));

    MyGame::resetStateForTests();
    EXPECT_FALSE(MyGame::isUsedItemShowSolution(2, 7));
    EXPECT_FALSE(MyGame::isUsedItemShowHint(3, 4));
}

TEST_F(MyGameSettingsTest, TotalClearedCountConvertsBothWays) {
    builtInSeasons(150, 150, 45);
    MyGame::setSeasonCleared(1);
    MyGame::setLevelCleared(5);
    EXPECT_EQ(MyGame::getTotalClearedLevelCnt(), 155);

    struct Case {
        int total, seasons, levels;
    };
    // The totals are split over seasons of 150, 150 and 45: 344 - 300 = 44 is one short of the
    // third season, 345 completes it, and the 12 left over from 357 stay as levels after the last
    // season. A negative total counts as 0.
    const Case cases[] = {
        {155, 1, 5}, {0, 0, 0}, {149, 0, 149}, {150, 1, 0}, {344, 2, 44},
        {345, 3, 0}, {357, 3, 12}, {-3, 0, 0},
    };
    for (const Case& c : cases) {
        MyGame::setTotalClearedLevelCnt(c.total);
        EXPECT_EQ(MyGame::getSeasonCleared(), c.seasons) << c.total;
        EXPECT_EQ(MyGame::getLevelCleared(), c.levels) << c.total;
        // A total of -3 has become 0, so only totals from 0 upwards read back unchanged.
        if (c.total >= 0) {
            EXPECT_EQ(MyGame::getTotalClearedLevelCnt(), c.total);
        }
    }
    EXPECT_TRUE(store->entries().empty());  // nothing is saved by the conversion
}

}  // namespace

namespace {

TEST_F(MyGameSettingsTest, HugeStoredProgressCannotOverflowTheTotal) {
    builtInSeasons(150, 150, 45);
    struct Case {
        int storedSeasons, storedLevels, total;
    };
    // The stored level count enters the total as 1,000,000 at most, which keeps the sum with the
    // season sizes inside an int: INT_MAX after one season gives 150 + 1,000,000. The seasons add
    // 345 at most, however many are stored.
    const Case cases[] = {
        {1, std::numeric_limits<int>::max(), 150 + 1'000'000},
        {3, std::numeric_limits<int>::max(), 345 + 1'000'000},
        {std::numeric_limits<int>::max(), 5, 350},  // only the three built-in seasons count
        {2, 17, 317},
    };
    for (const Case& c : cases) {
        MyGame::resetStateForTests();
        storeProgress(c.storedSeasons, c.storedLevels);
        MyGame::loadSettings();
        EXPECT_EQ(MyGame::getTotalClearedLevelCnt(), c.total) << c.storedSeasons << " " << c.storedLevels;
    }
}

TEST_F(MyGameSettingsTest, SeasonCountsAreKeptUntilTheirFileChanges) {
    builtInSeasons(150, 150, 45);
    MyGame::setSeasonCleared(3);
    // With three cleared seasons and no further level, the total is just the sum of the season
    // sizes, so each change of a file shows directly.
    MyGame::setLevelCleared(0);
    EXPECT_EQ(MyGame::getTotalClearedLevelCnt(), 345);
    writeSeason(root / "[level]rseason_3.xml", 4);
    EXPECT_EQ(MyGame::getTotalClearedLevelCnt(), 304) << "a rewritten season file is read again";
    // Leaves 150 + 4 = 154; the missing season counts as 0 and the one after it still counts.
    fs::remove(root / "[level]rseason_2.xml");
    EXPECT_EQ(MyGame::getTotalClearedLevelCnt(), 154) << "a season file that went counts nothing";

    customSeason(1, 2);
    EXPECT_EQ(LevelModel::getLevelCnt(1, true), 2);
    LevelData level;
    // Saving level 3 into a season of two extends it to three, and deleting level 1 brings it back
    // to two. Both changes go through LevelModel and not through writeSeason().
    EXPECT_TRUE(LevelModel::saveLevelData(1, 3, true, level));
    EXPECT_EQ(LevelModel::getLevelCnt(1, true), 3) << "a save through the store is seen at once";
    EXPECT_TRUE(LevelModel::deleteLevelData(1, 1, true));
    EXPECT_EQ(LevelModel::getLevelCnt(1, true), 2);
}

}  // namespace
