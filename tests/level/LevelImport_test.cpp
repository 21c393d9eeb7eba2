// Importing shared levels: the text sharing produces (enciphered or plain level elements), or a
// whole season file, appended to a season file in one step or not at all.

#include <gtest/gtest.h>

#include <filesystem>
#include <tuple>
#include <vector>

#include "SeasonFiles.h"
#include "level/LevelImport.h"

#include "level/LevelFigure.h"
#include "level/LevelModel.h"
#include "util/AtomicFile.h"

namespace {

// A level of `n` dots in a row (cells 14, 16, ...) joined neighbour to neighbour.
LevelData rowLevel(int n, const std::string& author = "") {
    // Levels built with different n have different dot counts, so they are different figures. The
    // tests below rely on this: rowLevel(3) and rowLevel(4) never count as the same level, while
    // two calls with the same n do.
    LevelData level;
    for (int i = 0; i < n; ++i) {
        auto* dot = new tDotData();
        dot->idx = i;
        dot->type = DOT_NORMAL;
        dot->pos = 14 + 2 * i;
        level.addDot(dot);
    }
    // Stops one short of the last dot, so n dots get n - 1 lines and a single dot gets none.
    for (int i = 0; i + 1 < n; ++i) {
        auto* line = new tLineData();
        line->type = LINE_NORMAL;
        line->dot1 = i;
        line->dot2 = i + 1;
        line->status = STATUS_BOTH_WAYS;
        level.addLine(line);
    }
    for (int i = 0; i < n; ++i) level.addSolution(i);
    level.setAuthor(author);
    return level;
}

// `count` levels of three dots that are all different figures (an import leaves out a level it
// already holds): the middle dot moves, and the two lines take each kind and direction in turn.
std::vector<LevelData> distinctLevels(int count) {
    const std::pair<int, int> lineKinds[] = {{LINE_NORMAL, STATUS_BOTH_WAYS}, {LINE_NORMAL, STATUS_ONE_SIDE},
                                             {LINE_DOUBLE, STATUS_BOTH_WAYS}, {LINE_DOUBLE, STATUS_ONE_SIDE},
                                             {LINE_DIRECTION, STATUS_FORWARD},  {LINE_DIRECTION, STATUS_BACKWARD}};
    std::vector<LevelData> levels(static_cast<size_t>(count));
    for (int k = 0; k < count; ++k) {
        LevelData& level = levels[static_cast<size_t>(k)];
        // The middle cell runs from 1 to 200 and so never meets the outer dots at 0 and 220. For k
        // = 199 it is 200, and k = 200 starts again at 1 with another first line.
        const int cells[] = {0, 1 + k % 200, 220};
        for (int i = 0; i < 3; ++i) level.addDot(new tDotData{i, DOT_NORMAL, cells[i], nullptr});
        // The first line's kind changes every 200 levels and the second's every 1200, which gives
        // 200 * 6 * 6 = 7200 combinations before one repeats. For k = 1499 the middle cell is 100
        // and both lines use entry 1.
        const auto first = lineKinds[(k / 200) % 6];
        const auto second = lineKinds[(k / 1200) % 6];
        level.addLine(new tLineData{first.first, 0, 1, first.second, nullptr, 0});
        level.addLine(new tLineData{second.first, 1, 2, second.second, nullptr, 0});
        for (int i = 0; i < 3; ++i) level.addSolution(i);
    }
    return levels;
}

// Copies the dots into plain values so that two levels can be compared by content, not by pointer.
// The idx is part of the tuple, so this is stricter than LevelFigure::key, which ignores the
// numbering.
std::vector<std::tuple<int, int, int>> dotsOf(const LevelData& level) {
    std::vector<std::tuple<int, int, int>> dots;
    for (const auto& [pos, dot] : level.getDots()) dots.emplace_back(dot->idx, dot->type, dot->pos);
    return dots;
}

// Runs the imports against the season files that SeasonFilesTest provides. The helpers make share
// texts, fill custom season 1 and read single levels back.
class LevelImportTest : public SeasonFilesTest {
protected:
    // Both settings are static and outlive a test. An ASSERT can leave a test early, before its
    // own reset, so they are put back here; otherwise the next test would save plain text or meet
    // a forced write failure.
    void TearDown() override {
        LevelModel::setEncipherOnSave(true);
        AtomicFile::failAtStepForTests(AtomicFile::Step::None);
        SeasonFilesTest::TearDown();
    }
    // What sharing a season of these levels produces.
    static std::string shareText(std::vector<LevelData> levels, bool enciphered = true) {
        // The switch also decides how getLevelDataString writes a level. It goes back to
        // enciphered before returning, so a case table can mix both kinds of share without one
        // call affecting the next.
        LevelModel::setEncipherOnSave(enciphered);
        std::string text;
        for (size_t i = 0; i < levels.size(); ++i) text += LevelModel::getLevelDataString(static_cast<int>(i) + 1, levels[i]);
        LevelModel::setEncipherOnSave(true);
        return text;
    }
    // Stores the levels as numbers 1, 2, ... of custom season 1. It returns void because
    // ASSERT_TRUE can only be used in a void function; a failure ends this helper, not the calling
    // test.
    void writeCustomSeason(const std::vector<LevelData>& levels) {
        for (size_t i = 0; i < levels.size(); ++i) {
            LevelData copy = levels[i];
            ASSERT_TRUE(LevelModel::saveLevelData(1, static_cast<int>(i) + 1, true, copy));
        }
    }
    // Uses EXPECT_TRUE because a fatal assertion cannot stand in a function that returns a value.
    // After a failed load the caller still gets a level back, and the failure is already recorded.
    static LevelData levelOf(const std::string& path, int number) {
        LevelData level;
        EXPECT_TRUE(LevelModel::loadLevelDataFromFile(path, number, level));
        return level;
    }
};

TEST_F(LevelImportTest, SharedLevelsAreAppendedAfterTheSeasonsOwn) {
    writeCustomSeason({rowLevel(3)});
    struct Case {
        const char* name;
        std::string text;
        int levels;
    };
    const Case cases[] = {
        {"an enciphered share", shareText({rowLevel(4), rowLevel(5)}), 2},
        {"a plain share", shareText({rowLevel(4), rowLevel(5)}, false), 2},
        // Two shares pasted one after the other are numbered from 1 each.
        {"two shares in one text", shareText({rowLevel(4), rowLevel(5)}) + "\n" + shareText({rowLevel(6)}), 3},
        {"words around the levels", "Try these:\n" + shareText({rowLevel(4)}) + "\nhave fun", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh file with one level; levels left by the case before would
        // shift the numbers and be found as already there.
        std::filesystem::remove(customPath(1));
        writeCustomSeason({rowLevel(3)});
        const int before = LevelModel::getLevelCnt(1, true);
        const LevelImport::tResult result = LevelImport::appendToCustomSeason(c.text, 1);
        ASSERT_TRUE(result.ok()) << LevelImport::describe(result);
        EXPECT_EQ(result.imported, c.levels);
        EXPECT_EQ(result.firstNewLevel, before + 1);
        ASSERT_EQ(LevelModel::getLevelCnt(1, true), before + c.levels);
        EXPECT_EQ(dotsOf(levelOf(customPath(1), 1)), dotsOf(rowLevel(3)));
        // The cases offer rows of 4, 5, 6, ... dots in that order, so the i-th import must have 4
        // + i dots. With before = 1, the two joined shares end up as levels 2, 3 and 4, although
        // the second share starts again at 1.
        for (int i = 0; i < c.levels; ++i) {
            const LevelData imported = levelOf(customPath(1), before + 1 + i);
            EXPECT_EQ(dotsOf(imported), dotsOf(rowLevel(4 + i)));
            EXPECT_EQ(imported.getSolution(), rowLevel(4 + i).getSolution());
        }
    }
}

// A level the season already holds (the same figure, however its dots are numbered) is not added
// again; nor is a level that comes twice in one text.
TEST_F(LevelImportTest, ALevelAlreadyThereIsCountedAndNotAddedAgain) {
    writeCustomSeason({rowLevel(3), rowLevel(4)});
    struct Case {
        const char* name;
        std::string text;
        int imported;
        int alreadyThere;
        const char* description;
    };
    // The second case is plain text in reverse order, so neither the stored form nor the level
    // number can be what finds the match. In the last case the first copy becomes level 3 and the
    // second is then counted as already there.
    const Case cases[] = {
        {"one level already there", shareText({rowLevel(3)}), 0, 1, "1 level was already there; nothing imported"},
        {"both already there", shareText({rowLevel(4), rowLevel(3)}, false), 0, 2,
         "2 levels were already there; nothing imported"},
        {"one new, one already there", shareText({rowLevel(5), rowLevel(4)}), 1, 1,
         "1 level imported as level 3; 1 level was already there and not added again"},
        {"the same new level twice", shareText({rowLevel(6), rowLevel(6)}), 1, 1,
         "1 level imported as level 3; 1 level was already there and not added again"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(customPath(1));
        writeCustomSeason({rowLevel(3), rowLevel(4)});
        const std::string before = readFile(customPath(1));
        const LevelImport::tResult result = LevelImport::appendToCustomSeason(c.text, 1);
        // Finding nothing new to add is still a success, so ok() holds even for the cases that
        // import 0 levels.
        ASSERT_TRUE(result.ok());
        EXPECT_EQ(result.imported, c.imported);
        EXPECT_EQ(result.alreadyThere, c.alreadyThere);
        EXPECT_EQ(LevelImport::describe(result), c.description);
        EXPECT_EQ(LevelModel::getLevelCnt(1, true), 2 + c.imported);
        if (c.imported == 0) {
            EXPECT_EQ(readFile(customPath(1)), before) << "nothing to add: the file is untouched";
        }
    }
}

// Season 1 has no file here, so the import has to create it and number from 1. The text is the
// complete file of season 2, with whatever surrounds its levels.
TEST_F(LevelImportTest, AMissingSeasonIsCreatedAndAWholeSeasonFileImportsToo) {
    LevelModel::setEncipherOnSave(true);
    LevelData first = rowLevel(3), second = rowLevel(4);
    ASSERT_TRUE(LevelModel::saveLevelData(2, 1, true, first));
    ASSERT_TRUE(LevelModel::saveLevelData(2, 2, true, second));
    const std::string seasonFile = readFile(customPath(2));

    const LevelImport::tResult result = LevelImport::appendToCustomSeason(seasonFile, 1);
    ASSERT_TRUE(result.ok()) << LevelImport::describe(result);
    EXPECT_EQ(result.imported, 2);
    EXPECT_EQ(LevelModel::getLevelCnt(1, true), 2);
    EXPECT_EQ(dotsOf(levelOf(customPath(1), 2)), dotsOf(rowLevel(4)));
    EXPECT_EQ(LevelImport::describe(result), "2 levels imported as level 1 onwards");
}

TEST_F(LevelImportTest, BadTextOrAnUnreadableSeasonChangesNothing) {
    writeCustomSeason({rowLevel(3)});
    const std::string good = shareText({rowLevel(4), rowLevel(5)});
    std::string alteredBody = good;
    // The second level's enciphered body loses its middle.
    const size_t second = alteredBody.find("<level-2>") + 9;
    // The 9 added above is the length of "<level-2>", so second points at the body. Cutting 12
    // characters from inside it leaves both tags whole: the text still splits into levels, and the
    // fault shows only when level 2 is read.
    alteredBody.erase(second + 4, 12);
    struct Case {
        const char* name;
        std::string text;
        LevelImport::Outcome outcome;
        int badLevel;
    };
    // badLevel names the level that could not be read and stays 0 when the text as a whole is
    // refused.
    const Case cases[] = {
        {"empty", "", LevelImport::NO_LEVEL, 0},
        {"plain words", "see you at the game", LevelImport::NO_LEVEL, 0},
        {"other markup", "<b>bold</b>", LevelImport::NO_LEVEL, 0},
        {"cut in the middle", good.substr(0, good.size() / 2), LevelImport::DAMAGED_TEXT, 0},
        {"an altered body", alteredBody, LevelImport::UNREADABLE_LEVEL, 2},
        {"a plain level without dots", "<level-1><lines/></level-1>", LevelImport::UNREADABLE_LEVEL, 1},
        {"an empty enciphered body", "<level-1></level-1>", LevelImport::UNREADABLE_LEVEL, 1},
    };
    // One snapshot serves all cases, since none may write. That includes the altered body, whose
    // first level is intact but must not be imported alone.
    const std::string before = readFile(customPath(1));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LevelImport::tResult result = LevelImport::appendToCustomSeason(c.text, 1);
        EXPECT_EQ(result.outcome, c.outcome) << LevelImport::describe(result);
        EXPECT_EQ(result.badLevel, c.badLevel);
        EXPECT_EQ(result.imported, 0);
        EXPECT_EQ(readFile(customPath(1)), before);
    }
    // Nothing is written for a bad text to a season that does not exist yet either.
    EXPECT_FALSE(LevelImport::appendToCustomSeason("no levels here", 3).ok());
    EXPECT_FALSE(std::filesystem::exists(customPath(3)));

    // A season file that cannot be read is not replaced by the imported levels.
    writeFile(customPath(4), "<season version=\"2\" level_cnt=\"1\"><level-1>");
    // The imported text is good here, so the outcome can only come from the season file, whose
    // tags are never closed.
    EXPECT_EQ(LevelImport::appendToCustomSeason(good, 4).outcome, LevelImport::SEASON_UNREADABLE);
    EXPECT_EQ(readFile(customPath(4)), "<season version=\"2\" level_cnt=\"1\"><level-1>");

    // A failed write leaves the old file.
    AtomicFile::failAtStepForTests(AtomicFile::Step::Write);
    EXPECT_EQ(LevelImport::appendToCustomSeason(good, 1).outcome, LevelImport::WRITE_FAILED);
    AtomicFile::failAtStepForTests(AtomicFile::Step::None);
    EXPECT_EQ(readFile(customPath(1)), before);
    // The failed write must not leave a temporary file beside the season either.
    EXPECT_TRUE(strayFiles().empty());
}

// An import stops at the season's limit and says how many levels it took; a full season takes
// none, and a file beyond the limit is kept as it is.
TEST_F(LevelImportTest, AnImportStopsAtTheLevelLimitAndSaysHowManyItTook) {
    writeCustomSeason({rowLevel(2)});
    const std::vector<LevelData> offered = distinctLevels(1500);
    const std::string text = shareText(offered);
    const LevelImport::tResult result = LevelImport::appendToCustomSeason(text, 1);
    ASSERT_TRUE(result.ok()) << LevelImport::describe(result);
    // One place of the 999 is taken by rowLevel(2), which has two dots and so matches none of the
    // offered three-dot levels. That leaves 998 to import and 1500 - 998 = 502 to report.
    EXPECT_EQ(result.imported, LevelModel::MAX_LEVEL_CNT - 1);
    EXPECT_EQ(result.offered, 1500);
    EXPECT_EQ(result.firstNewLevel, 2);
    EXPECT_EQ(LevelImport::describe(result),
              "998 levels imported as level 2 onwards; the season is full at 999 levels, so 502 of the 1500 were "
              "not imported");
    EXPECT_EQ(LevelModel::getStoredLevelCntOfFile(customPath(1)), LevelModel::MAX_LEVEL_CNT);
    // Index 997 is the 998th offered level, the last that fits; it lands at 1 + 998 = 999. Its key
    // is taken from the aligned form for the comparison with the stored level.
    LevelData lastTaken = offered[997];
    EXPECT_EQ(LevelFigure::key(levelOf(customPath(1), LevelModel::MAX_LEVEL_CNT)),
              LevelFigure::key(LevelModel::getAlignLevelData(lastTaken)));

    const std::string full = readFile(customPath(1));
    // A level the full season does not hold yet finds no room; one it holds is simply already there.
    EXPECT_EQ(LevelImport::appendToCustomSeason(shareText({rowLevel(4)}), 1).outcome, LevelImport::SEASON_FULL);
    // A level already held needs no room, so a full season answers IMPORTED with a count of 0 and
    // not SEASON_FULL.
    const LevelImport::tResult again = LevelImport::appendToCustomSeason(shareText({rowLevel(2)}), 1);
    EXPECT_EQ(again.outcome, LevelImport::IMPORTED);
    EXPECT_EQ(again.imported, 0);
    EXPECT_EQ(again.alreadyThere, 1);
    EXPECT_EQ(readFile(customPath(1)), full);

    // Holds 1000 levels, one above the limit, written plain to match the encription="false" in the
    // header.
    const std::string beyond = "<season version=\"2\" level_cnt=\"1000\" encription=\"false\">" +
                               shareText(distinctLevels(1000), false) + "</season>";
    writeFile(customPath(2), beyond);
    EXPECT_EQ(LevelImport::appendToCustomSeason(shareText({rowLevel(2)}), 2).outcome,
              LevelImport::SEASON_OVER_LIMIT);
    EXPECT_EQ(readFile(customPath(2)), beyond);
}

}  // namespace
