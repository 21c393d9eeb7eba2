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

TEST(WindowShape, LetterboxCentresThePictureAndAnExactFitStaysWhole) {
    struct Case {
        const char* name;
        Size output;
        Rect picture;
    };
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
    EXPECT_EQ(WindowShape::toPicture({636, 540}, picture), Vec2(0, 540));
    EXPECT_LT(WindowShape::toPicture({100, 540}, picture).x, 0.0f);
}
