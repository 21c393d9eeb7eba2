#include "level/SeasonFiles.h"

#include "engine/FileKeyValueStore.h"
#include "engine/MemoryKeyValueStore.h"
#include "daily/DailyGenerator.h"
#include "daily/DailyKinds.h"
#include "daily/DailyProgress.h"
#include "daily/DailySeasonFile.h"
#include "util/AtomicFile.h"

namespace {

const DailyDate CHRISTMAS = *DailyDate::parse("2026-12-25");

class DailySeasonFileTest : public SeasonFilesTest {
protected:
    static std::string fixtureText() { return readFile(std::string(VORDA_TEST_DATA_DIR) + "/daily/daily_20261225_all.xml"); }
};

// The cache takes the day's file only when it is whole and of that day and those kinds.
TEST_F(DailySeasonFileTest, CachedFileMustHoldTheDaysFiveLevels) {
    const std::string path = DailySeasonFile::pathFor(writableDir(), CHRISTMAS, DailyKinds::ALL);
    EXPECT_EQ(path, writableDir() + "/daily_20261225_k7f.xml");
    EXPECT_FALSE(DailySeasonFile::isCached(path, CHRISTMAS, DailyKinds::ALL));

    const std::string whole = fixtureText();
    writeFile(path, whole);
    EXPECT_TRUE(DailySeasonFile::isCached(path, CHRISTMAS, DailyKinds::ALL));
    EXPECT_FALSE(DailySeasonFile::isCached(path, CHRISTMAS.plusDays(1), DailyKinds::ALL));
    EXPECT_FALSE(DailySeasonFile::isCached(path, CHRISTMAS, DailyKinds::forClearedLevels(0)));

    struct Damage {
        const char* what;
        std::string text;
    };
    std::string brokenSolution = whole;
    const std::string solution = "idxlist=\"0,1,2,";
    ASSERT_NE(brokenSolution.find(solution), std::string::npos);
    brokenSolution.replace(brokenSolution.find(solution), solution.size(), "idxlist=\"");  // level 1's first moves
    const Damage damages[] = {
        {"cut short", whole.substr(0, whole.size() / 2)},
        {"empty", ""},
        {"a stored solution that no longer clears its level", brokenSolution},
    };
    for (const Damage& d : damages) {
        writeFile(path, d.text);
        EXPECT_FALSE(DailySeasonFile::isCached(path, CHRISTMAS, DailyKinds::ALL)) << d.what;
    }
}

// A store writes the generator's bytes, which then count as cached; a failed write keeps the old file.
TEST_F(DailySeasonFileTest, StoreWritesTheDayAtomically) {
    const std::string path = DailySeasonFile::pathFor(writableDir(), CHRISTMAS, DailyKinds::ALL);
    DailyGenerator generator(CHRISTMAS, DailyKinds::ALL);
    std::string error;
    EXPECT_FALSE(DailySeasonFile::store(path, generator, &error));
    EXPECT_FALSE(std::filesystem::exists(path));
    while (generator.step()) {
    }
    writeFile(path, "old");
    AtomicFile::failAtStepForTests(AtomicFile::Step::Write);
    EXPECT_FALSE(DailySeasonFile::store(path, generator, &error));
    AtomicFile::failAtStepForTests(AtomicFile::Step::None);
    EXPECT_EQ(readFile(path), "old");
    ASSERT_TRUE(DailySeasonFile::store(path, generator, &error)) << error;
    EXPECT_EQ(readFile(path), fixtureText());
    EXPECT_TRUE(DailySeasonFile::isCached(path, CHRISTMAS, DailyKinds::ALL));
}

// A week of days stays playable; older day files go, and nothing else in the directory does.
TEST_F(DailySeasonFileTest, AWeekStaysPlayable) {
    const DailyDate today = *DailyDate::parse("2027-03-01");
    EXPECT_TRUE(DailySeasonFile::isPlayable(today, today));
    EXPECT_TRUE(DailySeasonFile::isPlayable(*DailyDate::parse("2027-02-23"), today));
    EXPECT_FALSE(DailySeasonFile::isPlayable(*DailyDate::parse("2027-02-22"), today));
    EXPECT_FALSE(DailySeasonFile::isPlayable(today.plusDays(1), today));

    const char* kept[] = {"daily_20270301_k7f.xml", "daily_20270223_k00.xml", "daily_20270302_k7f.xml",
                          "cseason_1.xml", "daily_notes.xml"};
    const char* expired[] = {"daily_20270222_k7f.xml", "daily_20261225_k01.xml"};
    for (const char* name : kept) writeFile(writableDir() + "/" + name, "x");
    for (const char* name : expired) writeFile(writableDir() + "/" + name, "x");
    EXPECT_EQ(DailySeasonFile::removeExpired(writableDir(), today), 2);
    for (const char* name : kept) EXPECT_TRUE(std::filesystem::exists(writableDir() + "/" + name)) << name;
    for (const char* name : expired) EXPECT_FALSE(std::filesystem::exists(writableDir() + "/" + name)) << name;
}

TEST(DailyProgress, KeepsTheBestStarsOfEachLevel) {
    engine::MemoryKeyValueStore store;
    DailyProgress progress(store);
    EXPECT_EQ(progress.clearedCount(CHRISTMAS), 0);
    EXPECT_TRUE(progress.recordClear(CHRISTMAS, 1, 2));
    EXPECT_TRUE(progress.recordClear(CHRISTMAS, 1, 1));  // a worse replay changes nothing
    EXPECT_TRUE(progress.recordClear(CHRISTMAS, 5, 3));
    EXPECT_TRUE(progress.recordClear(CHRISTMAS, 5, 3));
    EXPECT_TRUE(progress.recordClear(CHRISTMAS, 1, 3));
    for (auto [level, stars] : {std::pair{0, 1}, {6, 1}, {2, 0}, {2, 4}, {2, -1}}) {
        EXPECT_FALSE(progress.recordClear(CHRISTMAS, level, stars)) << level << " " << stars;
    }
    const int expected[] = {3, 0, 0, 0, 3};
    for (int level = 1; level <= 5; ++level) EXPECT_EQ(progress.stars(CHRISTMAS, level), expected[level - 1]);
    EXPECT_EQ(progress.clearedCount(CHRISTMAS), 2);
    EXPECT_EQ(progress.starCount(CHRISTMAS), 6);
    EXPECT_EQ(progress.clearedCount(CHRISTMAS.plusDays(1)), 0);
    // One key a level, so that the store's merge by key keeps clears of two windows apart.
    EXPECT_EQ(store.getInt("daily.20261225.1", -1), 3);
    EXPECT_EQ(store.getInt("daily.20261225.5", -1), 3);
    EXPECT_EQ(store.getInt("daily.20261225.2", -1), -1);
    // Values a damaged store holds out of range count as no clear, and a clear replaces them.
    store.setInt("daily.20261226.1", -1);
    store.setInt("daily.20261226.2", 4);
    store.setInt("daily.20261226.3", 2);
    EXPECT_EQ(progress.starCount(CHRISTMAS.plusDays(1)), 2);
    EXPECT_TRUE(progress.recordClear(CHRISTMAS.plusDays(1), 2, 1));
    EXPECT_EQ(progress.stars(CHRISTMAS.plusDays(1), 2), 1);
}

// The shared line names the day and the stars, and nothing of the levels.
TEST(DailyProgress, ShareTextSaysTheDateAndTheStars) {
    engine::MemoryKeyValueStore store;
    DailyProgress progress(store);
    EXPECT_EQ(progress.shareText(CHRISTMAS),
              "vorda 2026-12-25: \u2606\u2606\u2606 \u2606\u2606\u2606 \u2606\u2606\u2606 \u2606\u2606\u2606 "
              "\u2606\u2606\u2606 (0/15)");
    progress.recordClear(CHRISTMAS, 1, 3);
    progress.recordClear(CHRISTMAS, 2, 2);
    progress.recordClear(CHRISTMAS, 5, 1);
    progress.recordClear(CHRISTMAS.plusDays(1), 3, 3);  // another day's clear is not this day's
    EXPECT_EQ(progress.shareText(CHRISTMAS),
              "vorda 2026-12-25: \u2605\u2605\u2605 \u2605\u2605\u2606 \u2606\u2606\u2606 \u2606\u2606\u2606 "
              "\u2605\u2606\u2606 (6/15)");
}

// Two windows of the game on one settings file, each clearing another level of the same day:
// both clears are on the disk afterwards.
TEST_F(DailySeasonFileTest, ClearsOfTwoWindowsAreBothKept) {
    engine::FileKeyValueStore first(writableDir());
    engine::FileKeyValueStore second(writableDir());
    ASSERT_TRUE(DailyProgress(first).recordClear(CHRISTMAS, 1, 3));
    ASSERT_TRUE(DailyProgress(second).recordClear(CHRISTMAS, 2, 2));
    engine::FileKeyValueStore reread(writableDir());
    DailyProgress progress(reread);
    EXPECT_EQ(progress.stars(CHRISTMAS, 1), 3);
    EXPECT_EQ(progress.stars(CHRISTMAS, 2), 2);
}

TEST(DailyProgress, StreakCountsDaysInARowUpToToday) {
    engine::MemoryKeyValueStore store;
    DailyProgress progress(store);
    const DailyDate today = *DailyDate::parse("2027-03-01");
    EXPECT_EQ(progress.streak(today), 0);
    // 2027-02-26 to 02-28 (across the month's end), a gap on 02-25, and 02-24 before it.
    for (const char* day : {"2027-02-24", "2027-02-26", "2027-02-27", "2027-02-28"}) {
        progress.recordClear(*DailyDate::parse(day), 3, 1);
    }
    EXPECT_EQ(progress.streak(today), 3);  // today not played yet: the streak to yesterday holds
    progress.recordClear(today, 1, 2);
    EXPECT_EQ(progress.streak(today), 4);
    EXPECT_EQ(progress.streak(today.plusDays(2)), 0);  // a day missed ends it
    progress.recordClear(*DailyDate::parse("2027-02-25"), 5, 3);
    EXPECT_EQ(progress.streak(today), 6);
}

}  // namespace
