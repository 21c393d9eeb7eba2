/*
 * Checks the path from the number tables to finished levels, and the built-in season files against
 * that path. A table function of Season1 or Season11 hands positions, a connection matrix and a
 * solution to the model, and convertToLevelData() turns what the model then holds into dots, lines
 * and a solution. A refused load leaves the previous table in the model, so a conversion after it
 * would repeat the old level unless isLastLoadRejected() is looked at. Later tests run the
 * converter that writes whole seasons and compare its output with the built-in files. The last one
 * checks which kinds of dots and lines certain built-in levels contain.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "level/LevelModel.h"
#include "level/Season1.h"
#include "level/Season11.h"
#include "level/SeasonFiles.h"

namespace {

using Dot = std::tuple<int, int, int>;        // idx, type, pos
using Line = std::tuple<int, int, int, int>;  // type, dot1, dot2, status

// Rows follow the cell order of the container, so expected lists have to be written in that order
// too.
std::vector<Dot> dotsOf(const LevelData& level) {
    std::vector<Dot> dots;
    for (const auto& [pos, dot] : level.getDots()) dots.emplace_back(dot->idx, dot->type, dot->pos);
    return dots;
}

// Keeps the order in which the conversion made the lines, so comparisons check that as well: row
// 181 lists the lines of dot 0 before the line between 1 and 2.
std::vector<Line> linesOf(const LevelData& level) {
    std::vector<Line> lines;
    for (const tLineData* line : level.getLines()) lines.emplace_back(line->type, line->dot1, line->dot2, line->status);
    return lines;
}

// The model belongs to the caller, who can go on to compare its edge count and hint start with the
// level. The load has to come first, because the conversion works on whatever the model holds.
LevelData convertRow(int row, LevelModel& model) {
    model.loadLevel1(row);
    LevelData level;
    model.convertToLevelData(level);
    return level;
}

// Uses a new model for each call, so nothing from an earlier table can show through. The
// connections are a square matrix written row by row: for two dots, the list 0, h, l, 0 puts h at
// [0][1] and l at [1][0].
LevelData convertLists(std::vector<int> positions, std::vector<int> connections, std::vector<int> solution) {
    LevelModel model;
    model.loadLevelHelper(positions, connections, solution);
    LevelData level;
    model.convertToLevelData(level);
    return level;
}

// Points into the source tree, at the season files kept with the program, and not at the
// directories the fixture writes to.
std::string builtInSeason(int season) {
    return std::string(VORDA_SOURCE_DIR) + "/assets/res/[level]rseason_" + std::to_string(season) + ".xml";
}

// A table of its own that hands over whatever lists it was given, like a table class does.
class HandMadeTable {
public:
    explicit HandMadeTable(LevelModelLoader* loader) : mLoader(loader) {}
    void load(std::vector<int> positions, std::vector<int> connections, std::vector<int> solution) {
        mLoader->loadLevelHelper(positions, connections, solution);
    }

private:
    // Not owned. The table calls back through this pointer on each load, so the model has to
    // outlive the table.
    LevelModelLoader* mLoader;
};

// A row number, counted from 1, with the complete level expected from it.
struct GivenRow {
    int row;
    std::vector<Dot> dots;
    std::vector<Line> lines;
    std::vector<int> solution;
};

// Positions are converted and not copied: the 17, 43 and 47 of row 1 become cells 58, 158 and 166.
// Rows 1, 91 and 181 between them cover normal, double, direction and path lines, including
// one-sided ones.
TEST(LevelModelTables, GivenRowsConvertToTheirLevels) {
    const std::vector<GivenRow> rows = {
        {1,
         {{0, DOT_NORMAL, 58}, {1, DOT_NORMAL, 158}, {2, DOT_NORMAL, 166}},
         {{LINE_NORMAL, 0, 1, 0}, {LINE_NORMAL, 0, 2, 0}, {LINE_NORMAL, 1, 2, 0}},
         {0, 1, 2, 0}},
        {91,
         {{0, DOT_NORMAL, 32}, {1, DOT_NORMAL, 80}, {2, DOT_NORMAL, 88}, {3, DOT_TRIGGER_DIR, 136}},
         {{LINE_NORMAL, 0, 1, 0}, {LINE_NORMAL, 0, 2, 0}, {LINE_NORMAL, 1, 3, 0}, {LINE_NORMAL, 2, 3, 0},
          {LINE_DIRECTION, 3, 0, STATUS_FORWARD}},
         {0, 1, 3, 2, 0, 3}},
        {181,
         {{0, DOT_TRIGGER_PATH, 32}, {1, DOT_NORMAL, 80}, {2, DOT_NORMAL, 88}, {3, DOT_TRIGGER_DIR, 136},
          {4, DOT_NORMAL, 188}},
         {{LINE_OX, 0, 1, STATUS_PATH_X}, {LINE_OX, 0, 2, STATUS_PATH_O}, {LINE_NORMAL, 0, 3, 0},
          {LINE_DOUBLE, 1, 2, 0}, {LINE_NORMAL, 2, 3, 0}, {LINE_DIRECTION, 3, 1, STATUS_FORWARD},
          {LINE_NORMAL, 4, 3, STATUS_ONE_SIDE}},
         {4, 3, 0, 1, 3, 2, 1, 2}},
    };
    for (const GivenRow& given : rows) {
        SCOPED_TRACE("row " + std::to_string(given.row));
        LevelModel model;
        const LevelData level = convertRow(given.row, model);
        EXPECT_EQ(dotsOf(level), given.dots);
        EXPECT_EQ(linesOf(level), given.lines);
        EXPECT_EQ(level.getSolution(), given.solution);
        // A path over n entries has n - 1 edges: row 1 has the solution 0, 1, 2, 0 and so 3 edges,
        // and row 181 has 8 entries and 7 edges.
        EXPECT_EQ(model.getEdgeCnt(), static_cast<int>(given.solution.size()) - 1);
        EXPECT_EQ(level.getEdgeCnt(), model.getEdgeCnt());
        // The hint starts at the first entry of the solution, which need not be dot 0: row 181
        // starts at dot 4.
        EXPECT_EQ(model.getHintStart(), given.solution.front());
    }
}

// Before a load, the hint start of -1 means that no dot is set, and the lists are empty. After row
// 1, three dots come with a matrix of nine entries, and the solves list has the length of the
// solution with -1 in each place. A hint start set by hand replaces the one taken from the table.
TEST(LevelModelTables, ModelStartsEmptyAndFillsFromRowOne) {
    LevelModel model;
    EXPECT_EQ(model.getHintStart(), -1);
    EXPECT_EQ(model.getDotCnt(), 0);
    EXPECT_EQ(model.getEdgeCnt(), 0);
    EXPECT_TRUE(model.getPositions().empty());
    EXPECT_TRUE(model.getConnections().empty());
    EXPECT_TRUE(model.getSolveResult().empty());
    EXPECT_TRUE(model.getSolves().empty());

    model.loadLevel1(1);
    EXPECT_EQ(model.getDotCnt(), 3);
    EXPECT_EQ(model.getPositions(), (std::vector<int>{17, 43, 47}));
    EXPECT_EQ(model.getConnections(), (std::vector<int>{0, 1, 1, 1, 0, 1, 1, 1, 0}));
    EXPECT_EQ(model.getSolveResult(), (std::vector<int>{0, 1, 2, 0}));
    EXPECT_EQ(model.getSolves(), (std::vector<int>{-1, -1, -1, -1}));
    model.setHintStart(2);
    EXPECT_EQ(model.getHintStart(), 2);
}

// The level function table has rows 1 to 190, so 0, 191 and -5 lie just outside it or below zero.
TEST(LevelModelTables, RowsOutsideTheTableLoadRowOne) {
    for (int row : {0, 191, -5}) {
        LevelModel model;
        // Row 2 goes in first, so finding row 1 afterwards proves that the second call loaded
        // something and did not simply leave the model alone.
        model.loadLevel1(2);
        model.loadLevel1(row);
        EXPECT_EQ(model.getPositions(), (std::vector<int>{17, 43, 47})) << row;
        EXPECT_EQ(model.getSolveResult(), (std::vector<int>{0, 1, 2, 0})) << row;
    }
}

// The matrix must have as many entries as the square of the dot count. On a mismatch the whole
// table is refused before anything is replaced, and the reason is kept in the model and also
// passed to the message handler.
TEST(LevelModelTables, TableFailingTheSizeCheckLeavesTheModelAsItWas) {
    LevelModel model;
    model.loadLevel1(91);
    // Copies taken before the refused load, to be compared with the model after it.
    const std::vector<int> positions = model.getPositions(), connections = model.getConnections(),
                           solution = model.getSolveResult(), solves = model.getSolves();
    HandMadeTable table(&model);
    std::vector<std::string> shown;
    // The handler is static and holds a reference to a local variable, so it has to be cleared
    // again before shown goes out of scope.
    LevelModel::setMessageHandler([&shown](const std::string& text) { shown.push_back(text); });
    // Three positions need nine entries, and one is given. Row 91 must survive with its 4 dots and
    // 5 edges.
    table.load({10, 22, 26}, {1}, {0, 1, 2});
    LevelModel::setMessageHandler(nullptr);
    EXPECT_TRUE(model.isLastLoadRejected());
    EXPECT_EQ(model.getLastMessage(), "Error in the dot-count or the connection-info");
    EXPECT_EQ(shown, (std::vector<std::string>{"Error in the dot-count or the connection-info"}));
    EXPECT_EQ(model.getDotCnt(), 4);
    EXPECT_EQ(model.getEdgeCnt(), 5);
    EXPECT_EQ(model.getHintStart(), 0);
    EXPECT_EQ(model.getPositions(), positions);
    EXPECT_EQ(model.getConnections(), connections);
    EXPECT_EQ(model.getSolveResult(), solution);
    EXPECT_EQ(model.getSolves(), solves);

    // A table that fits again is taken, and the report is gone.
    table.load({0, 2}, {0, 1, 1, 0}, {0, 1});
    EXPECT_FALSE(model.isLastLoadRejected());
    EXPECT_EQ(model.getLastMessage(), "");
    EXPECT_EQ(model.getDotCnt(), 2);
}

// Works through the connection codes two dots at a time. The pair of entries facing each other
// decides the line, and the entries in a dot's own row decide its type.
TEST(LevelModelTables, CodeRulesDecideLinesAndDotTypes) {
    // Non-zero diagonal entries are cleared and make no line, whatever their code.
    {
        LevelModel model;
        // The diagonal holds 5 and 7, codes that elsewhere make a warp dot and a direction dot.
        // Both dots stay normal, so the diagonal is cleared before types are worked out.
        std::vector<int> positions{0, 2}, connections{5, 1, 1, 7}, solution{0, 1};
        model.loadLevelHelper(positions, connections, solution);
        EXPECT_EQ(model.getConnections(), (std::vector<int>{0, 1, 1, 0}));
        LevelData level;
        model.convertToLevelData(level);
        EXPECT_EQ(linesOf(level), (std::vector<Line>{{LINE_NORMAL, 0, 1, 0}}));
        EXPECT_EQ(dotsOf(level), (std::vector<Dot>{{0, DOT_NORMAL, 0}, {1, DOT_NORMAL, 4}}));
    }
    // A 1 facing a 3 makes no line on its side, whichever dot has the lower number, so the dot
    // holding the 3 gets its O line.
    EXPECT_EQ(linesOf(convertLists({0, 2}, {0, 1, 3, 0}, {1, 0})), (std::vector<Line>{{LINE_OX, 1, 0, STATUS_PATH_O}}));
    EXPECT_EQ(linesOf(convertLists({0, 2}, {0, 3, 1, 0}, {0, 1})), (std::vector<Line>{{LINE_OX, 0, 1, STATUS_PATH_O}}));

    struct Case {
        int h;  // entry [0][1]
        int l;  // entry [1][0]
        std::vector<Line> lines;
        // The type of a dot depends on its own row and not on the line that results. With 5 facing
        // 1 the line is normal, yet dot 0 is a warp dot and dot 1 stays normal.
        int type0;
        int type1;
    };
    const std::vector<Case> cases = {
        {1, 1, {{LINE_NORMAL, 0, 1, 0}}, DOT_NORMAL, DOT_NORMAL},
        {1, 0, {{LINE_NORMAL, 0, 1, STATUS_ONE_SIDE}}, DOT_NORMAL, DOT_NORMAL},
        {2, 2, {{LINE_DOUBLE, 0, 1, 0}}, DOT_NORMAL, DOT_NORMAL},
        {2, 0, {{LINE_DOUBLE, 0, 1, STATUS_ONE_SIDE}}, DOT_NORMAL, DOT_NORMAL},
        {2, 1, {{LINE_NORMAL, 0, 1, 0}}, DOT_NORMAL, DOT_NORMAL},
        {5, 5, {{LINE_WARP, 0, 1, 0}}, DOT_WARP, DOT_WARP},
        {5, 0, {{LINE_WARP, 0, 1, STATUS_ONE_SIDE}}, DOT_WARP, DOT_NORMAL},
        {5, 1, {{LINE_NORMAL, 0, 1, 0}}, DOT_WARP, DOT_NORMAL},
        {4, 0, {{LINE_OX, 0, 1, STATUS_PATH_X}}, DOT_TRIGGER_PATH, DOT_NORMAL},
        // The direction line comes from the dot holding the 7 or 9, even from the higher number.
        {1, 7, {{LINE_DIRECTION, 1, 0, STATUS_FORWARD}}, DOT_NORMAL, DOT_TRIGGER_DIR},
        {0, 9, {{LINE_DIRECTION, 1, 0, STATUS_BACKWARD}}, DOT_NORMAL, DOT_TRIGGER_DIR},
        // Codes without a line: 6, 8, 10 and negative ones.
        {6, 8, {}, DOT_NORMAL, DOT_NORMAL},
        {10, -1, {}, DOT_NORMAL, DOT_NORMAL},
        // A 1 facing an X code makes the normal line from the lower dot first; the X line of the
        // other dot is then refused for the taken pair, though its dot still turns red.
        {1, 4, {{LINE_NORMAL, 0, 1, 0}}, DOT_NORMAL, DOT_TRIGGER_PATH},
        // Both sides hold a 7: no line from either, but both dots turn green.
        {7, 7, {}, DOT_TRIGGER_DIR, DOT_TRIGGER_DIR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.h) + " facing " + std::to_string(c.l));
        // The solution 0, 1 is just there to complete the table; lines and types do not depend on
        // it.
        const LevelData level = convertLists({0, 2}, {0, c.h, c.l, 0}, {0, 1});
        EXPECT_EQ(linesOf(level), c.lines);
        EXPECT_EQ(level.findDotByIdx(0)->type, c.type0);
        EXPECT_EQ(level.findDotByIdx(1)->type, c.type1);
    }

    // The last special code in a row decides the type, and the first line made for a pair wins.
    const LevelData mixed = convertLists({0, 2, 4}, {0, 7, 5, 1, 0, 1, 5, 1, 0}, {0, 1});
    EXPECT_EQ(mixed.findDotByIdx(0)->type, DOT_WARP);
    EXPECT_EQ(linesOf(mixed), (std::vector<Line>{{LINE_DIRECTION, 0, 1, STATUS_FORWARD}, {LINE_WARP, 0, 2, 0},
                                                 {LINE_NORMAL, 1, 2, 0}}));
}

// Every level function of both classes, q1 to q150 (Season11's beyond q40 are not rows of the
// level function table, but they make built-in season 2).
void (Season1::*const SEASON1[150])() = {
    &Season1::q1, &Season1::q2, &Season1::q3, &Season1::q4, &Season1::q5, &Season1::q6,
    &Season1::q7, &Season1::q8, &Season1::q9, &Season1::q10, &Season1::q11, &Season1::q12,
    &Season1::q13, &Season1::q14, &Season1::q15, &Season1::q16, &Season1::q17, &Season1::q18,
    &Season1::q19, &Season1::q20, &Season1::q21, &Season1::q22, &Season1::q23, &Season1::q24,
    &Season1::q25, &Season1::q26, &Season1::q27, &Season1::q28, &Season1::q29, &Season1::q30,
    &Season1::q31, &Season1::q32, &Season1::q33, &Season1::q34, &Season1::q35, &Season1::q36,
    &Season1::q37, &Season1::q38, &Season1::q39, &Season1::q40, &Season1::q41, &Season1::q42,
    &Season1::q43, &Season1::q44, &Season1::q45, &Season1::q46, &Season1::q47, &Season1::q48,
    &Season1::q49, &Season1::q50, &Season1::q51, &Season1::q52, &Season1::q53, &Season1::q54,
    &Season1::q55, &Season1::q56, &Season1::q57, &Season1::q58, &Season1::q59, &Season1::q60,
    &Season1::q61, &Season1::q62, &Season1::q63, &Season1::q64, &Season1::q65, &Season1::q66,
    &Season1::q67, &Season1::q68, &Season1::q69, &Season1::q70, &Season1::q71, &Season1::q72,
    &Season1::q73, &Season1::q74, &Season1::q75, &Season1::q76, &Season1::q77, &Season1::q78,
    &Season1::q79, &Season1::q80, &Season1::q81, &Season1::q82, &Season1::q83, &Season1::q84,
    &Season1::q85, &Season1::q86, &Season1::q87, &Season1::q88, &Season1::q89, &Season1::q90,
    &Season1::q91, &Season1::q92, &Season1::q93, &Season1::q94, &Season1::q95, &Season1::q96,
    &Season1::q97, &Season1::q98, &Season1::q99, &Season1::q100, &Season1::q101, &Season1::q102,
    &Season1::q103, &Season1::q104, &Season1::q105, &Season1::q106, &Season1::q107, &Season1::q108,
    &Season1::q109, &Season1::q110, &Season1::q111, &Season1::q112, &Season1::q113, &Season1::q114,
    &Season1::q115, &Season1::q116, &Season1::q117, &Season1::q118, &Season1::q119, &Season1::q120,
    &Season1::q121, &Season1::q122, &Season1::q123, &Season1::q124, &Season1::q125, &Season1::q126,
    &Season1::q127, &Season1::q128, &Season1::q129, &Season1::q130, &Season1::q131, &Season1::q132,
    &Season1::q133, &Season1::q134, &Season1::q135, &Season1::q136, &Season1::q137, &Season1::q138,
    &Season1::q139, &Season1::q140, &Season1::q141, &Season1::q142, &Season1::q143, &Season1::q144,
    &Season1::q145, &Season1::q146, &Season1::q147, &Season1::q148, &Season1::q149, &Season1::q150
};
// Entry i holds the function numbered i + 1, and the tests rely on that when they turn a level
// number into an index. Keep the order and the full 150 entries: a list that is too short would
// compile and leave null member pointers at the end.
void (Season11::*const SEASON11[150])() = {
    &Season11::q1, &Season11::q2, &Season11::q3, &Season11::q4, &Season11::q5, &Season11::q6,
    &Season11::q7, &Season11::q8, &Season11::q9, &Season11::q10, &Season11::q11, &Season11::q12,
    &Season11::q13, &Season11::q14, &Season11::q15, &Season11::q16, &Season11::q17, &Season11::q18,
    &Season11::q19, &Season11::q20, &Season11::q21, &Season11::q22, &Season11::q23, &Season11::q24,
    &Season11::q25, &Season11::q26, &Season11::q27, &Season11::q28, &Season11::q29, &Season11::q30,
    &Season11::q31, &Season11::q32, &Season11::q33, &Season11::q34, &Season11::q35, &Season11::q36,
    &Season11::q37, &Season11::q38, &Season11::q39, &Season11::q40, &Season11::q41, &Season11::q42,
    &Season11::q43, &Season11::q44, &Season11::q45, &Season11::q46, &Season11::q47, &Season11::q48,
    &Season11::q49, &Season11::q50, &Season11::q51, &Season11::q52, &Season11::q53, &Season11::q54,
    &Season11::q55, &Season11::q56, &Season11::q57, &Season11::q58, &Season11::q59, &Season11::q60,
    &Season11::q61, &Season11::q62, &Season11::q63, &Season11::q64, &Season11::q65, &Season11::q66,
    &Season11::q67, &Season11::q68, &Season11::q69, &Season11::q70, &Season11::q71, &Season11::q72,
    &Season11::q73, &Season11::q74, &Season11::q75, &Season11::q76, &Season11::q77, &Season11::q78,
    &Season11::q79, &Season11::q80, &Season11::q81, &Season11::q82, &Season11::q83, &Season11::q84,
    &Season11::q85, &Season11::q86, &Season11::q87, &Season11::q88, &Season11::q89, &Season11::q90,
    &Season11::q91, &Season11::q92, &Season11::q93, &Season11::q94, &Season11::q95, &Season11::q96,
    &Season11::q97, &Season11::q98, &Season11::q99, &Season11::q100, &Season11::q101,
    &Season11::q102, &Season11::q103, &Season11::q104, &Season11::q105, &Season11::q106,
    &Season11::q107, &Season11::q108, &Season11::q109, &Season11::q110, &Season11::q111,
    &Season11::q112, &Season11::q113, &Season11::q114, &Season11::q115, &Season11::q116,
    &Season11::q117, &Season11::q118, &Season11::q119, &Season11::q120, &Season11::q121,
    &Season11::q122, &Season11::q123, &Season11::q124, &Season11::q125, &Season11::q126,
    &Season11::q127, &Season11::q128, &Season11::q129, &Season11::q130, &Season11::q131,
    &Season11::q132, &Season11::q133, &Season11::q134, &Season11::q135, &Season11::q136,
    &Season11::q137, &Season11::q138, &Season11::q139, &Season11::q140, &Season11::q141,
    &Season11::q142, &Season11::q143, &Season11::q144, &Season11::q145, &Season11::q146,
    &Season11::q147, &Season11::q148, &Season11::q149, &Season11::q150
};

// One model serves all 300 tables in turn, each load replacing the one before.
TEST(LevelModelTables, EveryTableConvertsWithinTheTableSizes) {
    LevelModel model;
    Season1 season1(&model);
    Season11 season11(&model);
    for (int q = 0; q < 300; ++q) {
        // The first half of the range is Season1 and the second Season11: q = 149 stands for
        // Season1::q150 and q = 150 for Season11::q1.
        SCOPED_TRACE(q < 150 ? "Season1::q" + std::to_string(q + 1) : "Season11::q" + std::to_string(q - 149));
        if (q < 150) {
            (season1.*SEASON1[q])();
        } else {
            (season11.*SEASON11[q - 150])();
        }
        // Stops the test at a refused table. The model would still hold the table before it, and
        // the checks below would pass on the wrong data.
        ASSERT_FALSE(model.isLastLoadRejected());
        LevelData level;
        model.convertToLevelData(level);
        EXPECT_EQ(level.getEdgeCnt(), static_cast<int>(level.getSolution().size()) - 1);
        EXPECT_EQ(model.getEdgeCnt(), level.getEdgeCnt());
        EXPECT_GE(model.getDotCnt(), 3);
        EXPECT_LE(model.getDotCnt(), 28);
        // Between 4 and 76 entries, which means paths of 3 to 75 edges.
        EXPECT_GE(level.getSolution().size(), 4u);
        EXPECT_LE(level.getSolution().size(), 76u);
    }
}

// The built-in seasons are the tables converted: season 1 byte for byte from rows 1 to 150,
// season 2 from rows 151 to 190 and then Season11's q41 to q150. The encipher setting is the
// game's default again after each test.
class BuiltInSeasons : public SeasonFilesTest {
protected:
    // The setting is static and would otherwise carry over into later tests. TearDown also runs
    // after a failed ASSERT, so it is put back in that case too.
    void TearDown() override {
        LevelModel::setEncipherOnSave(true);
        SeasonFilesTest::TearDown();
    }
};

// Season 1 is written again by the converter and must equal the built-in file in all its bytes, so
// header, layout, compression and cipher are covered along with the levels. Season 2 is compared
// level by level, because its two parts come from different sources.
TEST_F(BuiltInSeasons, AreTheTablesConverted) {
    LevelModel::setEncipherOnSave(true);
    ASSERT_TRUE(LevelModel::cvtSeason1ToXml(7, 1, 150));
    EXPECT_EQ(readFile(customPath(7)), readFile(builtInSeason(1)));

    ASSERT_TRUE(LevelModel::cvtSeason1ToXml(8, 151, 190));
    // Rows 151 to 190 make 40 levels, and the file numbers them from 1, so row 151 is level 1 of
    // season 2.
    ASSERT_EQ(LevelModel::getLevelCntOfFile(customPath(8)), 40);
    LevelModel model;
    Season11 season11(&model);
    for (int level = 1; level <= 150; ++level) {
        SCOPED_TRACE("season 2 level " + std::to_string(level));
        LevelData shipped, converted;
        ASSERT_TRUE(LevelModel::loadLevelDataFromFile(builtInSeason(2), level, shipped));
        // Levels up to 40 are read back from the converted file. From 41 on the level number is
        // also the number of the Season11 function: level 41 uses index 40, which is q41.
        if (level <= 40) {
            ASSERT_TRUE(LevelModel::loadLevelDataFromFile(customPath(8), level, converted));
        } else {
            (season11.*SEASON11[level - 1])();
            model.convertToLevelData(converted);
        }
        EXPECT_EQ(dotsOf(converted), dotsOf(shipped));
        EXPECT_EQ(linesOf(converted), linesOf(shipped));
        EXPECT_EQ(converted.getSolution(), shipped.getSolution());
    }
}

// With a first row above the last there is nothing to convert. The converter reports false without
// touching the disk: an existing file keeps its content and no new one appears.
TEST_F(BuiltInSeasons, ConverterWritesNothingForAnEmptyRange) {
    writeFile(customPath(3), "old season");
    EXPECT_FALSE(LevelModel::cvtSeason1ToXml(3, 5, 4));
    EXPECT_EQ(readFile(customPath(3)), "old season");
    EXPECT_FALSE(LevelModel::cvtSeason1ToXml(4, 5, 4));
    EXPECT_FALSE(std::filesystem::exists(customPath(4)));
}

// A refused row must not shift the levels after it. It keeps its number as an empty level, so row
// 3 is still level 3 and the file still counts three levels.
TEST_F(BuiltInSeasons, RejectedTableBecomesAnEmptyLevel) {
    LevelModel::setEncipherOnSave(false);
    // Row 2 hands over a matrix of one entry; the rows around it are the real ones.
    auto rows = [](LevelModel& model, int row) {
        // Stands in for the table lookup. The converter calls it with its model and a row number,
        // and it has to load that row into the model.
        if (row == 2) {
            HandMadeTable(&model).load({10, 22, 26}, {1}, {0, 1});
        } else {
            model.loadLevel1(row);
        }
    };
    std::vector<int> rejected;
    // The fourth argument collects the numbers of the refused rows. The call still succeeds,
    // because rows 1 and 3 could be converted.
    ASSERT_TRUE(LevelModel::cvtSeason1ToFile(customPath(5), 1, 3, &rejected, rows));
    EXPECT_EQ(rejected, (std::vector<int>{2}));
    ASSERT_EQ(LevelModel::getLevelCntOfFile(customPath(5)), 3);
    LevelModel model;
    for (int level = 1; level <= 3; ++level) {
        LevelData written;
        ASSERT_TRUE(LevelModel::loadLevelDataFromFile(customPath(5), level, written)) << level;
        if (level == 2) {
            // Not level 1 again: the model still held it when the table was refused.
            EXPECT_TRUE(written.getDots().empty());
            EXPECT_TRUE(written.getLines().empty());
            EXPECT_TRUE(written.getSolution().empty());
        } else {
            // The range starts at row 1, so level and row numbers agree and the level can be
            // compared with a direct conversion of the same row.
            EXPECT_EQ(dotsOf(written), dotsOf(convertRow(level, model))) << level;
        }
    }

    // When every row is refused nothing is written and the old file stays.
    writeFile(customPath(6), "old season");
    // Two positions would need four entries, and the matrix is empty, so the size check refuses
    // every row.
    auto refuseAll = [](LevelModel& model, int) { HandMadeTable(&model).load({1, 2}, {}, {}); };
    // Emptied so that the list compared below comes from this call alone; the refused rows are
    // reported even though nothing is written.
    rejected.clear();
    EXPECT_FALSE(LevelModel::cvtSeason1ToFile(customPath(6), 1, 2, &rejected, refuseAll));
    EXPECT_EQ(rejected, (std::vector<int>{1, 2}));
    EXPECT_EQ(readFile(customPath(6)), "old season");
}

}  // namespace

// The level that brings a kind is a small figure of that kind and plain lines, so that its help
// guide is all there is to learn.
TEST(LevelModelTables, FirstLevelOfEachKindIsSmallAndShowsOnlyTheNewKind) {
    // GREEN stands for direction dots and lines, RED for path dots and their O and X lines. GREEN
    // is not a kind to look for by itself here; it is expected together with BACKWARD.
    enum Kind { DOUBLE, ONE_SIDE, WARP, GREEN, BACKWARD, RED };
    struct First {
        int season, level;
        Kind kind;
    };
    // Season, level and the kind it must show. The levels are read from the built-in files, so a
    // change to those files can fail this test without a change in the code.
    const First firsts[] = {{1, 41, DOUBLE}, {1, 61, ONE_SIDE}, {1, 81, WARP}, {1, 103, BACKWARD}, {2, 1, RED}};
    for (const First& f : firsts) {
        SCOPED_TRACE("season " + std::to_string(f.season) + " level " + std::to_string(f.level));
        LevelData level;
        ASSERT_TRUE(LevelModel::loadLevelDataFromFile(builtInSeason(f.season), f.level, level));
        EXPECT_GE(level.getDots().size(), 3u);
        EXPECT_LE(level.getDots().size(), 6u);
        // Collects each kind found in the level apart from plain lines. It is compared as a whole
        // at the end, so an extra kind fails the test just like a missing one.
        std::set<Kind> kinds;
        for (const auto& [pos, dot] : level.getDots()) {
            if (dot->type == DOT_WARP) kinds.insert(WARP);
            if (dot->type == DOT_TRIGGER_DIR) kinds.insert(GREEN);
            if (dot->type == DOT_TRIGGER_PATH) kinds.insert(RED);
        }
        for (const tLineData* line : level.getLines()) {
            switch (line->type) {
                case LINE_NORMAL:
                    // A plain two-way line adds nothing to the set, which is how plain lines are
                    // allowed in all of these levels.
                    if (line->status != STATUS_BOTH_WAYS) kinds.insert(ONE_SIDE);
                    break;
                case LINE_DOUBLE:
                    kinds.insert(DOUBLE);
                    // A one-way double line counts as two kinds, so it would not pass in the level
                    // that introduces double lines.
                    if (line->status != STATUS_BOTH_WAYS) kinds.insert(ONE_SIDE);
                    break;
                case LINE_WARP: kinds.insert(WARP); break;
                case LINE_DIRECTION:
                    kinds.insert(GREEN);
                    if (line->status == STATUS_BACKWARD) kinds.insert(BACKWARD);
                    break;
                case LINE_OX: kinds.insert(RED); break;
                // A line type without a case fails the test, so a new type has to be given its
                // kind here.
                default: ADD_FAILURE() << "line type " << line->type;
            }
        }
        // Backward direction lines come with their green dot, which is known from level 91.
        const std::set<Kind> expected =
            f.kind == BACKWARD ? std::set<Kind>{GREEN, BACKWARD} : std::set<Kind>{f.kind};
        EXPECT_EQ(kinds, expected);
    }
}
