/*
 * Checks how a board's lines and dots are to look, without drawing anything. A line's type, status
 * and passes select a pattern, and strokes turns that pattern and two end points into pieces with
 * a start, an end and a width. The tests examine the geometry of those pieces, mostly as relations
 * such as wider, parallel or centred, so that sizes can be tuned without rewriting them. Marks and
 * arrows are compared by picture name and by scale, with bold required to be the larger.
 */
#include "level/BoardStyle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

namespace {

// The defaults describe an unused line open both ways; drawCnt is the number of passes already
// made over it.
tLineData lineOf(int type, int status = STATUS_BOTH_WAYS, int drawCnt = 0) {
    tLineData line;
    line.type = type;
    line.status = status;
    line.drawCnt = drawCnt;
    return line;
}

float distanceToSegment(engine::Vec2 p, engine::Vec2 a, engine::Vec2 b) {
    const engine::Vec2 d = b - a;
    // The position of the nearest point, 0 at a and 1 at b. It is not clamped, so the distance is
    // to the endless line through both points, and a caller that cares about the ends must check
    // them itself. The points must differ, or this divides by zero.
    const float t = ((p.x - a.x) * d.x + (p.y - a.y) * d.y) / (d.x * d.x + d.y * d.y);
    const engine::Vec2 q = a + d * t;
    return std::hypot(p.x - q.x, p.y - q.y);
}

}  // namespace

TEST(BoardStyle, EachKindOfLineHasItsPatternUntilItsPassesAreUsedUp) {
    struct Case {
        tLineData line;
        BoardStyle::Pattern pattern;
    };
    // Passes count against the kind of line: one uses up a direction line, while a double line is
    // SOLID after one pass because a single one is left, and SOLID after two because none is.
    for (const Case& c : {Case{lineOf(LINE_NORMAL), BoardStyle::Pattern::SOLID},
                          Case{lineOf(LINE_NORMAL, STATUS_ONE_SIDE), BoardStyle::Pattern::SOLID},
                          Case{lineOf(LINE_DOUBLE), BoardStyle::Pattern::DOUBLED},
                          Case{lineOf(LINE_DOUBLE, STATUS_ONE_SIDE), BoardStyle::Pattern::DOUBLED},
                          // One pass left: it takes the plain line's look, as it takes its rule.
                          Case{lineOf(LINE_DOUBLE, STATUS_BOTH_WAYS, 1), BoardStyle::Pattern::SOLID},
                          Case{lineOf(LINE_DIRECTION, STATUS_FORWARD), BoardStyle::Pattern::DASHED},
                          Case{lineOf(LINE_WARP), BoardStyle::Pattern::DOTTED},
                          Case{lineOf(LINE_OX, STATUS_PATH_O), BoardStyle::Pattern::SOLID},
                          // Used up, every kind is one solid line in the used-up colour.
                          Case{lineOf(LINE_DIRECTION, STATUS_FORWARD, 1), BoardStyle::Pattern::SOLID},
                          Case{lineOf(LINE_DOUBLE, STATUS_BOTH_WAYS, 2), BoardStyle::Pattern::SOLID}}) {
        EXPECT_EQ(BoardStyle::pattern(c.line), c.pattern) << "type " << c.line.type << " passes " << c.line.drawCnt;
    }
    // The same single pass gives opposite answers: it uses up a normal line but leaves a double
    // line one more.
    EXPECT_TRUE(BoardStyle::isUsedUp(lineOf(LINE_NORMAL, 0, 1)));
    EXPECT_FALSE(BoardStyle::isUsedUp(lineOf(LINE_DOUBLE, 0, 1)));
}

TEST(BoardStyle, ADoubledLineIsTwoThinnerStrokesOnEitherSideAndBoldSetsThemWiderApart) {
    const engine::Vec2 a{100, 300}, b{240, 300};
    // Indexed by bold: 0 holds the plain distance between the strokes, 1 the bold one, compared
    // after the loop.
    float spacing[2] = {};
    for (bool bold : {false, true}) {
        const auto pieces = BoardStyle::strokes(a, b, BoardStyle::Pattern::DOUBLED, 3.0f, 1.0f, bold);
        ASSERT_EQ(pieces.size(), 2u);
        EXPECT_LT(pieces[0].width, 3.0f);
        EXPECT_EQ(pieces[0].width, pieces[1].width);
        // Parallel to the line, one on each side of it, the same distance away.
        EXPECT_EQ(pieces[0].from.y, pieces[0].to.y);
        // The line lies at y = 300, so this also fixes the order: if the first stroke is at 302,
        // the second has to be at 298.
        EXPECT_FLOAT_EQ(pieces[0].from.y - 300.0f, 300.0f - pieces[1].from.y);
        spacing[bold] = std::fabs(pieces[0].from.y - pieces[1].from.y);
        // With a gap between them that a stroke of their width does not close.
        EXPECT_GT(spacing[bold] - pieces[0].width, 1.0f) << bold;
    }
    EXPECT_GT(spacing[1], spacing[0]);
}

TEST(BoardStyle, DashesLieOnTheLineCentredOnItsMiddleAndScaleWithTheDesignUnit) {
    // x grows by 140 while y falls by 140, so the middle is (100, 615) and a range check on x
    // alone is enough to show that a point on the line lies between its ends.
    const engine::Vec2 a{30, 685}, b{170, 545};  // a diagonal of four cells
    for (BoardStyle::Pattern pattern : {BoardStyle::Pattern::DASHED, BoardStyle::Pattern::DOTTED}) {
        for (bool bold : {false, true}) {
            const auto pieces = BoardStyle::strokes(a, b, pattern, 3.0f, 1.0f, bold);
            ASSERT_GE(pieces.size(), 5u);
            const engine::Vec2 middle = (a + b) / 2.0f;
            bool middleCovered = false;
            for (const auto& piece : pieces) {
                // Shows only that the ends are on the line's course; the x checks below catch a
                // dash that sticks out past a or b.
                EXPECT_LT(distanceToSegment(piece.from, a, b), 1e-3f);
                EXPECT_LT(distanceToSegment(piece.to, a, b), 1e-3f);
                for (engine::Vec2 end : {piece.from, piece.to}) {
                    EXPECT_GE(end.x, a.x - 1e-3f);
                    EXPECT_LE(end.x, b.x + 1e-3f);
                }
                const engine::Vec2 centre = (piece.from + piece.to) / 2.0f;
                if (std::hypot(centre.x - middle.x, centre.y - middle.y) < 1e-3f) middleCovered = true;
            }
            EXPECT_TRUE(middleCovered) << "a dash sits on the middle, so both ends look alike";
            // The same pattern drawn at twice the scale has the same number of pieces.
            const auto doubled = BoardStyle::strokes(a * 2.0f, b * 2.0f, pattern, 6.0f, 2.0f, bold);
            EXPECT_EQ(doubled.size(), pieces.size());
        }
        // The line's length is the same in both calls, so wider gaps have to show as a different
        // number of pieces.
        EXPECT_NE(BoardStyle::strokes(a, b, pattern, 3.0f, 1.0f, false).size(),
                  BoardStyle::strokes(a, b, pattern, 3.0f, 1.0f, true).size())
            << "bold leaves wider gaps";
    }
    // A solid line, or one of no length, is one piece from end to end.
    for (auto [from, to] : {std::pair{a, b}, std::pair{a, a}}) {
        // The line without length asks for DASHED on purpose: even a broken pattern must then give
        // one piece, not none and not a division by its zero length.
        const auto pieces = BoardStyle::strokes(from, to, from == to ? BoardStyle::Pattern::DASHED : BoardStyle::Pattern::SOLID,
                                                3.0f, 1.0f, false);
        ASSERT_EQ(pieces.size(), 1u);
        EXPECT_EQ(pieces[0].from, from);
        EXPECT_EQ(pieces[0].to, to);
    }
}

TEST(BoardStyle, EverySpecialDotHasASymbolOfItsOwnAndDirectionLinesAnArrowOfTheirOwn) {
    EXPECT_EQ(BoardStyle::dotMarkPicture(DOT_NORMAL), nullptr);
    // Holds strings, not pointers, so two types naming the same picture would merge into one entry
    // and the size would fall below 3.
    std::set<std::string> symbols;
    for (int type : {DOT_WARP, DOT_TRIGGER_DIR, DOT_TRIGGER_PATH}) {
        // Must stop the test on null, because the next line builds a string from the pointer.
        ASSERT_NE(BoardStyle::dotMarkPicture(type), nullptr) << type;
        symbols.insert(BoardStyle::dotMarkPicture(type));
    }
    EXPECT_EQ(symbols.size(), 3u);
    EXPECT_GT(BoardStyle::dotMarkScale(true), BoardStyle::dotMarkScale(false));
    EXPECT_GT(BoardStyle::arrowScale(true), BoardStyle::arrowScale(false));
    // Compares the names' text, so equal names at different addresses would still fail. Both lines
    // can be passed in one direction only, and the arrow is what tells their kinds apart here.
    EXPECT_STRNE(BoardStyle::arrowPicture(lineOf(LINE_DIRECTION, STATUS_FORWARD)),
                 BoardStyle::arrowPicture(lineOf(LINE_NORMAL, STATUS_ONE_SIDE)));
}
