// The rules a saved level is checked against: each rule with its message, the order in which
// they are tried (dots in cell order first, then lines in list order), and the cases at the edges
// of the red dot's count and of the line ends.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/LevelValidator.h"
#include "support/LevelBuilder.h"

namespace {

using Dot = tDotSpec;
using Line = tLineSpec;

struct Case {
    const char* name;
    std::vector<Dot> dots;
    std::vector<Line> lines;
    std::string expected;
};

// The texts the author reads, written out here as they must appear in the dialog.
namespace V {
const std::string WARP_DOT_WITHOUT_WARP_LINE = "The yellow dot shoud have one or more yellow line\n";
const std::string TRIGGER_DIR_DOT_WITHOUT_DIRECTION_LINE = "The green dot shoud have one or more green line\n";
const std::string TRIGGER_PATH_DOT_WITHOUT_O_AND_X = "The red dot shoud have a O-line and a X-line\n";
const std::string LINE_WITHOUT_DOTS = "The line shoud connected with two dots\n";
const std::string ONE_SIDE_LINE_POINTS_INSIDE =
    "The cyan or red line in the direction of the arrow should not face the direction of the inside\n";
const std::string WARP_LINE_NOT_BETWEEN_WARP_DOTS = "The yellow line must connected with two yellow dots\n";
const std::string WARP_LINE_POINTS_INSIDE =
    "The yellow line in the direction of the arrow should not face the direction of the inside\n";
const std::string OX_LINE_NOT_FROM_TRIGGER_PATH_DOT = "OX-line should be drawn, starting with a red dot\n";
const std::string DOT_WITHOUT_LINE = "Every dot should have one or more lines\n";
}  // namespace V

TEST(LevelValidatorTest, ReportsTheFirstBrokenRule) {
    const std::string ok = "Validation is ok";
    // Red dot 0 (cell 10) with an O line to 1 and an X line to 2: the shape every red dot needs.
    const std::vector<Dot> redWithTwo{{0, DOT_TRIGGER_PATH, 10}, {1, DOT_NORMAL, 20}, {2, DOT_NORMAL, 30}};
    const std::vector<Line> oAndX{{LINE_OX, 0, 1, STATUS_PATH_O}, {LINE_OX, 0, 2, STATUS_PATH_X}};
    auto with = [](std::vector<Line> lines, const std::vector<Line>& more) {
        lines.insert(lines.end(), more.begin(), more.end());
        return lines;
    };

    const Case cases[] = {
        {"plain dots and lines", {{0, DOT_NORMAL, 0}, {1, DOT_NORMAL, 1}, {2, DOT_NORMAL, 2}},
         {{LINE_NORMAL, 0, 1, 0}, {LINE_DOUBLE, 1, 2, 1}}, ok},
        {"the empty level", {}, {}, ok},

        // D1: a yellow dot needs a warp line at either end.
        {"yellow dot alone", {{0, DOT_WARP, 5}, {1, DOT_NORMAL, 6}}, {{LINE_NORMAL, 0, 1, 0}},
         V::WARP_DOT_WITHOUT_WARP_LINE},
        {"yellow dots at both ends of a warp line", {{0, DOT_WARP, 5}, {1, DOT_WARP, 6}}, {{LINE_WARP, 1, 0, 0}}, ok},
        // Dots are tried in cell order, not by index.
        {"yellow dot in the lower cell first", {{1, DOT_WARP, 5}, {0, DOT_TRIGGER_PATH, 9}}, {},
         V::WARP_DOT_WITHOUT_WARP_LINE},
        {"red dot in the lower cell first", {{1, DOT_WARP, 9}, {0, DOT_TRIGGER_PATH, 5}}, {},
         V::TRIGGER_PATH_DOT_WITHOUT_O_AND_X},

        // D2: a green dot must start a direction line.
        {"green dot at the end of its direction line", {{0, DOT_TRIGGER_DIR, 5}, {1, DOT_NORMAL, 6}},
         {{LINE_DIRECTION, 1, 0, STATUS_FORWARD}}, V::TRIGGER_DIR_DOT_WITHOUT_DIRECTION_LINE},
        {"green dot starting a direction line", {{0, DOT_TRIGGER_DIR, 5}, {1, DOT_NORMAL, 6}},
         {{LINE_DIRECTION, 0, 1, STATUS_BACKWARD}}, ok},

        // D3: exactly one O and one X line start at a red dot; other states are not counted.
        {"red dot with an O and an X line", redWithTwo, oAndX, ok},
        {"red dot with a third OX line of status 2", {{0, DOT_TRIGGER_PATH, 10}, {1, DOT_NORMAL, 20},
                                                      {2, DOT_NORMAL, 30}, {3, DOT_NORMAL, 40}},
         with(oAndX, {{LINE_OX, 0, 3, 2}}), ok},
        {"red dot with two O lines", redWithTwo, {{LINE_OX, 0, 1, STATUS_PATH_O}, {LINE_OX, 0, 2, STATUS_PATH_O}},
         V::TRIGGER_PATH_DOT_WITHOUT_O_AND_X},
        {"red dot with a third O line", {{0, DOT_TRIGGER_PATH, 10}, {1, DOT_NORMAL, 20}, {2, DOT_NORMAL, 30},
                                         {3, DOT_NORMAL, 40}},
         with(oAndX, {{LINE_OX, 0, 3, STATUS_PATH_O}}), V::TRIGGER_PATH_DOT_WITHOUT_O_AND_X},
        {"red dot at the far end of its OX lines", redWithTwo,
         {{LINE_OX, 1, 0, STATUS_PATH_O}, {LINE_OX, 2, 0, STATUS_PATH_X}}, V::TRIGGER_PATH_DOT_WITHOUT_O_AND_X},

        // L1: only a line with both ends negative has no dots.
        {"line with both ends negative", {{0, DOT_NORMAL, 0}}, {{LINE_NORMAL, -1, -2, 0}}, V::LINE_WITHOUT_DOTS},
        {"line with one negative end", {{0, DOT_NORMAL, 0}}, {{LINE_NORMAL, -1, 0, 0}}, ok},

        // L2: normal and double lines never take status 2.
        {"one-side normal line", {{0, DOT_NORMAL, 0}, {1, DOT_NORMAL, 1}}, {{LINE_NORMAL, 0, 1, 1}}, ok},
        {"normal line of status 2", {{0, DOT_NORMAL, 0}, {1, DOT_NORMAL, 1}}, {{LINE_NORMAL, 0, 1, 2}},
         V::ONE_SIDE_LINE_POINTS_INSIDE},
        {"double line of status 2", {{0, DOT_NORMAL, 0}, {1, DOT_NORMAL, 1}}, {{LINE_DOUBLE, 0, 1, 2}},
         V::ONE_SIDE_LINE_POINTS_INSIDE},
        {"direction line of status 2", {{0, DOT_NORMAL, 0}, {1, DOT_NORMAL, 1}}, {{LINE_DIRECTION, 0, 1, 2}}, ok},

        // L3 and L4: a warp line joins two yellow dots and is never of status 2.
        {"warp line from a yellow dot to a plain dot", {{0, DOT_WARP, 5}, {1, DOT_NORMAL, 6}},
         {{LINE_WARP, 0, 1, 0}}, V::WARP_LINE_NOT_BETWEEN_WARP_DOTS},
        {"warp line to a missing dot", {{0, DOT_WARP, 5}}, {{LINE_WARP, 0, 7, 0}}, V::WARP_LINE_NOT_BETWEEN_WARP_DOTS},
        {"one-way warp line", {{0, DOT_WARP, 5}, {1, DOT_WARP, 6}}, {{LINE_WARP, 0, 1, 1}}, ok},
        {"warp line of status 2", {{0, DOT_WARP, 5}, {1, DOT_WARP, 6}}, {{LINE_WARP, 0, 1, 2}},
         V::WARP_LINE_POINTS_INSIDE},

        // L5: an OX line starts at a red dot.
        {"OX line from a plain dot", redWithTwo, with(oAndX, {{LINE_OX, 1, 2, STATUS_PATH_O}}),
         V::OX_LINE_NOT_FROM_TRIGGER_PATH_DOT},
        {"OX line from a missing dot", {{0, DOT_NORMAL, 0}}, {{LINE_OX, 4, 0, STATUS_PATH_O}},
         V::OX_LINE_NOT_FROM_TRIGGER_PATH_DOT},

        // Lines in list order; the steps of one line in their order.
        {"the earlier broken line wins", {{0, DOT_NORMAL, 0}, {1, DOT_NORMAL, 1}, {2, DOT_NORMAL, 2}},
         {{LINE_OX, 0, 1, STATUS_PATH_O}, {LINE_NORMAL, 1, 2, 2}}, V::OX_LINE_NOT_FROM_TRIGGER_PATH_DOT},
        {"a warp line's ends before its status", {{0, DOT_WARP, 5}, {1, DOT_NORMAL, 6}, {2, DOT_WARP, 7}},
         {{LINE_WARP, 0, 1, 2}, {LINE_WARP, 0, 2, 0}}, V::WARP_LINE_NOT_BETWEEN_WARP_DOTS},
        // Last: a dot that no line reaches, of any kind.
        {"a plain dot without lines", {{0, DOT_NORMAL, 0}, {1, DOT_NORMAL, 1}, {2, DOT_NORMAL, 9}},
         {{LINE_NORMAL, 0, 1, 0}}, V::DOT_WITHOUT_LINE},
        {"a dot with only a warp line", {{0, DOT_WARP, 5}, {1, DOT_WARP, 6}, {2, DOT_NORMAL, 7}},
         {{LINE_WARP, 0, 1, 0}, {LINE_NORMAL, 1, 2, 0}}, ok},
        {"a broken line before a dot without lines", {{0, DOT_NORMAL, 0}, {1, DOT_NORMAL, 1}, {2, DOT_NORMAL, 9}},
         {{LINE_NORMAL, 0, 1, 2}}, V::ONE_SIDE_LINE_POINTS_INSIDE},
        // Every dot passes before any line is tried.
        {"a broken dot before an earlier broken line", {{0, DOT_NORMAL, 0}, {1, DOT_NORMAL, 1}, {2, DOT_TRIGGER_DIR, 9}},
         {{LINE_NORMAL, 0, 1, 2}}, V::TRIGGER_DIR_DOT_WITHOUT_DIRECTION_LINE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LevelValidator::validate(makeLevel(c.dots, c.lines)), c.expected) << c.name;
    }
}

}  // namespace
