/*
 * Checks LevelChecker on small figures built with makeLevel, then on random ones. validate gives
 * one message, which is compared whole, while the numbering and readability checks and the
 * gathering check give lists that are searched for a fragment. replaySolution gives a sentence
 * about what went wrong, or an empty string when the stroke clears the level. The hand-made
 * figures pin down how near a line may pass to a dot; the random ones compare whole lists with a
 * slower measure written out here.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/LevelBuilder.h"
#include "level/FigureGeometry.h"
#include "rules/LevelChecker.h"

namespace {

// Cells of the 13-column grid by column and row.
constexpr int cell(int column, int row) { return row * GRID_COLS + column; }

// Looks for a fragment in any entry, so a test neither depends on the rest of the wording nor
// fails because the figure has other problems too. An empty list gives false.
bool mentions(const std::vector<std::string>& problems, const std::string& part) {
    for (const std::string& p : problems) {
        if (p.find(part) != std::string::npos) return true;
    }
    return false;
}

// Where two dots each break a rule, the one in the lower cell decides the message: the second and
// third cases hold the same two faults with the cells swapped, and the expected text swaps with
// them.
TEST(LevelChecker, ValidationReportsTheFirstBrokenRule) {
    const std::string yellow = "The yellow dot shoud have one or more yellow line\n";
    const std::string green = "The green dot shoud have one or more green line\n";
    const std::string red = "The red dot shoud have a O-line and a X-line\n";
    struct Case {
        const char* what;
        LevelData level;
        std::string message;
    };
    const Case cases[] = {
        {"plain dots and lines", makeLevel({{0, 0, 0}, {1, 0, 2}}, {{LINE_NORMAL, 0, 1, 0}}), "Validation is ok"},
        {"yellow dot in the lower cell, red dot without lines", makeLevel({{0, DOT_WARP, 0}, {1, DOT_TRIGGER_PATH, 2}}, {}), yellow},
        {"red dot in the lower cell, yellow dot without lines", makeLevel({{0, DOT_TRIGGER_PATH, 0}, {1, DOT_WARP, 2}}, {}), red},
        {"green dot whose direction line only ends there",
         makeLevel({{0, DOT_TRIGGER_DIR, 0}, {1, 0, 2}}, {{LINE_DIRECTION, 1, 0, STATUS_FORWARD}}), green},
        {"red dot with O, X and a third OX line of status 2",
         makeLevel({{0, DOT_TRIGGER_PATH, 0}, {1, 0, 2}, {2, 0, 4}, {3, 0, 28}},
                   {{LINE_OX, 0, 1, STATUS_PATH_O}, {LINE_OX, 0, 2, STATUS_PATH_X}, {LINE_OX, 0, 3, 2}}),
         "Validation is ok"},
        {"red dot with two O lines",
         makeLevel({{0, DOT_TRIGGER_PATH, 0}, {1, 0, 2}, {2, 0, 4}},
                   {{LINE_OX, 0, 1, STATUS_PATH_O}, {LINE_OX, 0, 2, STATUS_PATH_O}}),
         red},
        {"line with both ends negative", makeLevel({{0, 0, 0}}, {{LINE_NORMAL, -1, -2, 0}}),
         "The line shoud connected with two dots\n"},
        {"line with one negative end", makeLevel({{0, 0, 0}}, {{LINE_NORMAL, -1, 0, 0}}), "Validation is ok"},
        {"double line of status 2", makeLevel({{0, 0, 0}, {1, 0, 2}}, {{LINE_DOUBLE, 0, 1, 2}}),
         "The cyan or red line in the direction of the arrow should not face the direction of the inside\n"},
        {"warp line to a plain dot", makeLevel({{0, DOT_WARP, 0}, {1, 0, 2}, {2, DOT_WARP, 4}},
                                               {{LINE_WARP, 0, 2, 0}, {LINE_WARP, 0, 1, 0}}),
         "The yellow line must connected with two yellow dots\n"},
        {"one-way warp line of status 1", makeLevel({{0, DOT_WARP, 0}, {1, DOT_WARP, 2}}, {{LINE_WARP, 0, 1, 1}}),
         "Validation is ok"},
        {"warp line of status 2", makeLevel({{0, DOT_WARP, 0}, {1, DOT_WARP, 2}}, {{LINE_WARP, 0, 1, 2}}),
         "The yellow line in the direction of the arrow should not face the direction of the inside\n"},
        {"OX line from a plain dot", makeLevel({{0, 0, 0}, {1, 0, 2}}, {{LINE_OX, 0, 1, STATUS_PATH_O}}),
         "OX-line should be drawn, starting with a red dot\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LevelChecker::validate(c.level), c.message) << c.what;
    }
}

TEST(LevelChecker, NumberingFollowsCellOrder) {
    EXPECT_TRUE(LevelChecker::findNumberingProblems(
                    makeLevel({{0, 0, 5}, {1, 0, 9}}, {{LINE_NORMAL, 0, 1, 0}}, {0, 1}))
                    .empty());
    // Dot 1 lies in cell 5 and dot 0 in cell 9, so the indices fall while the cells rise.
    EXPECT_TRUE(mentions(LevelChecker::findNumberingProblems(makeLevel({{1, 0, 5}, {0, 0, 9}}, {})), "cell order"));
    EXPECT_TRUE(mentions(LevelChecker::findNumberingProblems(makeLevel({{0, 0, 5}}, {{LINE_NORMAL, 0, 3, 0}})),
                         "missing dot"));
    // The stored solution is searched for missing dots as well as the lines: here no line exists
    // and only the solution names dot 4.
    EXPECT_TRUE(mentions(LevelChecker::findNumberingProblems(makeLevel({{0, 0, 5}}, {}, {0, 4})), "missing dot 4"));
    EXPECT_TRUE(mentions(LevelChecker::findNumberingProblems(LevelData()), "no dot"));
}

TEST(LevelChecker, FigureMustReadWithoutDoubt) {
    // Three dots in a row: a line from end to end runs through the middle one.
    const LevelData through = makeLevel({{0, 0, cell(0, 0)}, {1, 0, cell(2, 0)}, {2, 0, cell(4, 0)}},
                                        {{LINE_NORMAL, 0, 2, 0}});
    EXPECT_TRUE(mentions(LevelChecker::findReadabilityProblems(through), "line 0-2 passes through dot 1"));

    // A line from (0,0) to (3,1) passes a third of a cell from the dot at (1,0): it touches the dot.
    const LevelData grazing = makeLevel({{0, 0, cell(0, 0)}, {1, 0, cell(1, 0)}, {2, 0, cell(3, 1)}},
                                        {{LINE_NORMAL, 0, 2, 0}});
    // With square cells the dot is 1/√10, about 0.32 of a cell, from the line, measured at right
    // angles.
    EXPECT_TRUE(mentions(LevelChecker::findReadabilityProblems(grazing), "passes through dot 1"));

    // From (0,0) to (2,1) the line keeps clear of the dots at (1,0) and (1,1); crossing lines and
    // lines that only meet at a dot are fine.
    const LevelData clear = makeLevel(
        {{0, 0, cell(0, 0)}, {1, 0, cell(1, 0)}, {2, 0, cell(2, 0)}, {3, 0, cell(1, 1)}, {4, 0, cell(2, 1)},
         {5, 0, cell(4, 1)}},
        {{LINE_NORMAL, 0, 4, 0}, {LINE_NORMAL, 1, 3, 0}, {LINE_NORMAL, 2, 3, 0}, {LINE_NORMAL, 4, 5, 0},
         {LINE_NORMAL, 0, 1, 0}});
    EXPECT_TRUE(LevelChecker::findReadabilityProblems(clear).empty());

    // Two lines along one stretch of a row.
    const LevelData overlapping = makeLevel(
        {{0, 0, cell(0, 0)}, {1, 0, cell(2, 0)}, {2, 0, cell(4, 0)}, {3, 0, cell(6, 0)}},
        {{LINE_NORMAL, 0, 2, 0}, {LINE_NORMAL, 1, 3, 0}});
    // The lines share columns 2 to 4. Each also runs through an end dot of the other, so the
    // overlap is not the only problem listed.
    EXPECT_TRUE(mentions(LevelChecker::findReadabilityProblems(overlapping), "lines 0-2 and 1-3 overlap"));
}

TEST(LevelChecker, ReplayNeedsTheStoredSolutionToClearTheLevel) {
    // A one-side line from 0 to 1, then a plain line 1-2.
    const auto dots = std::vector<tDotSpec>{{0, 0, 0}, {1, 0, 2}, {2, 0, 4}};
    const auto lines = std::vector<tLineSpec>{{LINE_NORMAL, 0, 1, STATUS_ONE_SIDE},
                                                                  {LINE_NORMAL, 1, 2, 0}};
    EXPECT_EQ(LevelChecker::replaySolution(makeLevel(dots, lines, {0, 1, 2})), "");
    // Moves count from 1: move 1 goes from 2 to 1 over the plain line, and move 2 would take the
    // one-side line from 1 back to 0. A line that exists but refuses is told apart from no line at
    // all, as in the next case.
    EXPECT_EQ(LevelChecker::replaySolution(makeLevel(dots, lines, {2, 1, 0})),
              "the solution's move 2 to dot 0 is refused by the line's rules");
    EXPECT_EQ(LevelChecker::replaySolution(makeLevel(dots, lines, {0, 2})), "the solution's move 1 to dot 2 has no usable line");
    EXPECT_EQ(LevelChecker::replaySolution(makeLevel(dots, lines, {0, 1})), "the solution ends after 1 of 2 passes");
    EXPECT_EQ(LevelChecker::replaySolution(makeLevel(dots, lines, {})), "the level has no stored solution");
    EXPECT_EQ(LevelChecker::replaySolution(makeLevel(dots, lines, {7, 1})), "the solution starts on the missing dot 7");

    // check gathers every kind of problem.
    const std::vector<std::string> all = LevelChecker::check(makeLevel({{1, DOT_WARP, 0}, {0, 0, 2}}, {}, {}));
    // One level breaks three separate rules: dot 1 comes before dot 0 by cell, the yellow dot has
    // no line, and the solution is empty. All three must appear, so check may not stop at the
    // first.
    EXPECT_TRUE(mentions(all, "cell order"));
    EXPECT_TRUE(mentions(all, "validation: The yellow dot"));
    EXPECT_TRUE(mentions(all, "no stored solution"));
}

// The readability test measured the plain way: every line against every dot and every later
// line, both ends looked up by walking the dots.
std::vector<std::string> plainReadabilityProblems(const LevelData& level) {
    auto name = [](const tLineData& line) { return std::to_string(line.dot1) + "-" + std::to_string(line.dot2); };
    std::vector<std::string> problems;
    const auto& lines = level.getLines();
    // The order of the output matters, as the caller compares whole vectors: for each line first
    // the dots it passes through, then its overlaps with later lines.
    for (size_t i = 0; i < lines.size(); ++i) {
        const tDotData* a = level.findDotByIdx(lines[i]->dot1);
        const tDotData* b = level.findDotByIdx(lines[i]->dot2);
        if (a == nullptr || b == nullptr) continue;
        for (const auto& [pos, dot] : level.getDots()) {
            // Ends are told apart by pointer, not index: with repeated indices, another dot
            // bearing an end's number can still be in the way.
            if (dot != a && dot != b && FigureGeometry::passesThrough(pos, a->pos, b->pos))
                problems.push_back("line " + name(*lines[i]) + " passes through dot " + std::to_string(dot->idx));
        }
        // Starting after i reports each pair once, with the earlier line named first.
        for (size_t j = i + 1; j < lines.size(); ++j) {
            const tDotData* c = level.findDotByIdx(lines[j]->dot1);
            const tDotData* d = level.findDotByIdx(lines[j]->dot2);
            if (c != nullptr && d != nullptr && FigureGeometry::overlap(a->pos, b->pos, c->pos, d->pos))
                problems.push_back("lines " + name(*lines[i]) + " and " + name(*lines[j]) + " overlap");
        }
    }
    return problems;
}

// Random figures, crowded enough that lines pass through dots and run along each other, some with
// repeated indices and lines naming missing dots: the fast test finds the same problems in the
// same order.
TEST(LevelChecker, ReadabilityMatchesThePlainMeasureOnRandomFigures) {
    // The fixed seed and the plain remainders, used instead of library distributions, give the
    // same figures on every run, so a failing round number can be replayed.
    std::mt19937 rng(9001);
    size_t found = 0;
    for (int round = 0; round < 400; ++round) {
        const int dotCount = 2 + static_cast<int>(rng() % 40);
        // Dots fall in cells 0 to span - 1, with span from 6 up to one less than the grid's cell
        // count. A small span packs them into the first row, where passes and overlaps are
        // frequent.
        const int span = 6 + static_cast<int>(rng() % (GRID_COLS * GRID_ROWS - 6));
        std::vector<tDotSpec> dots;
        for (int i = 0; i < dotCount; ++i) {
            const int idx = rng() % 10 == 0 ? static_cast<int>(rng() % dotCount) : i;
            dots.push_back({idx, DOT_NORMAL, static_cast<int>(rng() % span)});
        }
        std::vector<tLineSpec> lines;
        const int lineCount = static_cast<int>(rng() % (3 * dotCount));
        // Ends reach two past the highest possible index: with 10 dots they run from 0 to 11, and
        // 10 and 11 never exist. Both ends may also be the same dot.
        for (int i = 0; i < lineCount; ++i)
            lines.push_back({LINE_NORMAL, static_cast<int>(rng() % (dotCount + 2)), static_cast<int>(rng() % (dotCount + 2)), 0});
        const LevelData level = makeLevel(dots, lines);
        const std::vector<std::string> expected = plainReadabilityProblems(level);
        ASSERT_EQ(LevelChecker::findReadabilityProblems(level), expected) << "round " << round;
        found += expected.size();
    }
    // Two empty lists would agree as well, so this makes sure the figures really held problems,
    // more than 2.5 a round on average.
    EXPECT_GT(found, 1000u);
}

}  // namespace
