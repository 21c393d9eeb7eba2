/*
 * Checks the arithmetic that keeps a window and its picture in the 3:5 design shape, on plain
 * sizes without a real window. The tests cover resizing with and without a limit, fitting a
 * starting frame to a screen, centring the picture between bars, and turning an output point into
 * a picture point.
 */
#include <gtest/gtest.h>

#include "engine/WindowShape.h"

using namespace engine;

namespace {
const Size DESIGN{480, 800};
}

TEST(WindowShape, AResizedWindowKeepsThreeToFiveWithTheSideThatMovedMoreLeading) {
    struct Case {
        const char* name;
        Size previous, requested, kept;
    };
    // For 500 x 1200 the width moved 20 and the height 400, so the height leads and the width is
    // 1200 * 3 / 5 = 720. A width of 0 ends as 1 x 1, not as an empty window.
    const Case cases[] = {
        {"dragged wider to landscape", {480, 800}, {1300, 800}, {1300, 2167}},
        {"dragged taller", {480, 800}, {480, 1000}, {600, 1000}},
        {"both sides, height more", {480, 800}, {500, 1200}, {720, 1200}},
        {"already the shape", {480, 800}, {720, 1200}, {720, 1200}},
        {"made tiny", {480, 800}, {0, 800}, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WindowShape::keptAspectSize(c.previous, c.requested, DESIGN), c.kept);
    }
}

// The window never grows past the screen's usable area: the side that reaches the limit stops
// there and the other shrinks, so the shape stays 3:5 and every button stays on the screen.
TEST(WindowShape, AResizedWindowStaysWithinTheUsableAreaAndKeepsItsShape) {
    struct Case {
        const char* name;
        Size previous, requested, limit, kept;
    };
    // A width of 1000 asks for a height of 1667; the limit stops it at 994, and 994 * 3 / 5 =
    // 596.4 becomes 596. A limit of 0 x 0 counts as none.
    const Case cases[] = {
        {"wider on a 1024-high screen", {480, 800}, {1000, 600}, {1280, 994}, {596, 994}},
        {"an alt-drag 300 to the right", {480, 800}, {780, 800}, {1280, 994}, {596, 994}},
        {"taller than the screen", {480, 800}, {480, 1500}, {1280, 994}, {596, 994}},
        {"wider than a narrow screen", {480, 800}, {900, 800}, {500, 2000}, {500, 833}},
        {"within the area: unchanged", {480, 800}, {540, 800}, {1280, 994}, {540, 900}},
        {"no limit known", {480, 800}, {1000, 600}, {0, 0}, {1000, 1667}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Size kept = WindowShape::keptAspectSize(c.previous, c.requested, DESIGN, c.limit);
        EXPECT_EQ(kept, c.kept);
        if (c.limit.width > 0) {
            EXPECT_LE(kept.width, c.limit.width);
            EXPECT_LE(kept.height, c.limit.height);
        }
    }
}

TEST(WindowShape, AStartingFrameLargerThanTheScreenIsFittedToIt) {
    // 738 * 3 / 5 = 442.8 becomes 443. A frame that already fits is not enlarged, and a limit of 0
    // leaves that side free.
    EXPECT_EQ(WindowShape::fitWithin({480, 800}, {1366, 738}, DESIGN), Size(443, 738));
    EXPECT_EQ(WindowShape::fitWithin({480, 800}, {1920, 1050}, DESIGN), Size(480, 800));
    EXPECT_EQ(WindowShape::fitWithin({480, 800}, {300, 0}, DESIGN), Size(300, 500));
    // Rounding never leaves a side past its limit.
    for (float height = 100; height < 1200; height += 7) {
        // At height 107 the width limit is 64.6, which rounding to the nearest whole number would
        // pass with 65.
        const Size fitted = WindowShape::fitWithin({3000, 5000}, {height * 0.6f + 0.4f, height}, DESIGN);
        EXPECT_LE(fitted.width, height * 0.6f + 0.4f);
        EXPECT_LE(fitted.height, height);
    }
}

TEST(WindowShape, LetterboxCentresThePictureAndAnExactFitStaysWhole) {
    struct Case {
        const char* name;
        Size output;
        Rect picture;
    };
    // 1080 high allows 648 wide, leaving (1920 - 648) / 2 = 636 on each side. 601 x 1000 is one
    // pixel off and stays whole.
    const Case cases[] = {
        {"the phone frame", {480, 800}, {0, 0, 480, 800}},
        {"a scaled frame", {720, 1200}, {0, 0, 720, 1200}},
        {"within a pixel of the shape", {601, 1000}, {0, 0, 601, 1000}},
        {"a landscape full screen", {1920, 1080}, {636, 0, 648, 1080}},
        {"a narrow tall screen", {600, 1920}, {0, 460, 600, 1000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WindowShape::letterbox(c.output, DESIGN), c.picture);
    }
    // A click on the bar left of the picture lies left of the design space.
    const Rect picture = WindowShape::letterbox({1920, 1080}, DESIGN);
    // The picture's left edge is subtracted without clamping, so x 100 becomes -536.
    EXPECT_EQ(WindowShape::toPicture({636, 540}, picture), Vec2(0, 540));
    EXPECT_LT(WindowShape::toPicture({100, 540}, picture).x, 0.0f);
}
