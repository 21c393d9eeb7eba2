// The figure key that tells whether two levels play the same (the import's "already there" and the
// editor's unsaved changes).

#include <gtest/gtest.h>

#include "level/LevelFigure.h"
#include "support/LevelBuilder.h"

namespace {

// Takes the key of one small reference level and compares it with the keys of variants that differ
// from it in a stated way. Equality has to survive new dot numbers, reordered lines, a dropped
// solution and a both-ways line with swapped ends. It has to break on a reversed one-way line,
// another dot type, a shifted cell or a missing line, because those change how the level plays.
TEST(LevelFigure, SameFigureWhateverTheNumberingSolutionOrLineOrder) {
    const LevelData level = makeLevel({{0, DOT_NORMAL, 10}, {1, DOT_WARP, 20}, {2, DOT_NORMAL, 30}},
                                      {{LINE_NORMAL, 0, 1, STATUS_BOTH_WAYS}, {LINE_DOUBLE, 1, 2, STATUS_ONE_SIDE}},
                                      {0, 1, 2});
    const std::string key = LevelFigure::key(level);
    struct Case {
        const char* name;
        LevelData other;
        bool same;
    };
    const Case cases[] = {
        {"dots numbered otherwise, lines listed otherwise, no solution",
         makeLevel({{7, DOT_NORMAL, 30}, {3, DOT_WARP, 20}, {5, DOT_NORMAL, 10}},
                   {{LINE_DOUBLE, 3, 7, STATUS_ONE_SIDE}, {LINE_NORMAL, 5, 3, STATUS_BOTH_WAYS}}),
         true},
        {"a both-ways line drawn from its other end",
         makeLevel({{0, DOT_NORMAL, 10}, {1, DOT_WARP, 20}, {2, DOT_NORMAL, 30}},
                   {{LINE_NORMAL, 1, 0, STATUS_BOTH_WAYS}, {LINE_DOUBLE, 1, 2, STATUS_ONE_SIDE}}),
         true},
        {"a one-way line turned around",
         makeLevel({{0, DOT_NORMAL, 10}, {1, DOT_WARP, 20}, {2, DOT_NORMAL, 30}},
                   {{LINE_NORMAL, 0, 1, STATUS_BOTH_WAYS}, {LINE_DOUBLE, 2, 1, STATUS_ONE_SIDE}}),
         false},
        {"another kind of dot",
         makeLevel({{0, DOT_NORMAL, 10}, {1, DOT_NORMAL, 20}, {2, DOT_NORMAL, 30}},
                   {{LINE_NORMAL, 0, 1, STATUS_BOTH_WAYS}, {LINE_DOUBLE, 1, 2, STATUS_ONE_SIDE}}),
         false},
        {"a dot moved", makeLevel({{0, DOT_NORMAL, 11}, {1, DOT_WARP, 20}, {2, DOT_NORMAL, 30}},
                                  {{LINE_NORMAL, 0, 1, STATUS_BOTH_WAYS}, {LINE_DOUBLE, 1, 2, STATUS_ONE_SIDE}}),
         false},
        {"a line fewer", makeLevel({{0, DOT_NORMAL, 10}, {1, DOT_WARP, 20}, {2, DOT_NORMAL, 30}},
                                   {{LINE_NORMAL, 0, 1, STATUS_BOTH_WAYS}}),
         false},
    };
    for (const Case& c : cases) EXPECT_EQ(LevelFigure::key(c.other) == key, c.same) << c.name;
}

}  // namespace
