#include "support/ScopedGameServices.h"
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "app/MyGame.h"
#include "engine/RecordingRenderer.h"
#include "engine/Utils.h"

using engine::Vec2;

namespace {

// A recording renderer for each test.
class RecordingRendererTest : public ::testing::Test {
protected:
    ScopedGameServices mServices;
    engine::RecordingRenderer* mRenderer = mServices.renderer();
};

const Vec2 SQUARE[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};

}  // namespace

TEST(UtilsGeometryTest, GetAngleUsesTheSlightlyLargeDegreeFactor) {
    struct Case {
        float x2, y2;
        float angle;
    };
    // The float values of atan2 x 57.29579143 in each quadrant (exact 180 / pi would give round
    // numbers here).
    const Case cases[] = {
        {10, 10, -45.00000762939453f},  {-10, 10, 225.00001525878906f}, {-10, -10, 134.99998474121094f},
        {10, -10, 45.00000762939453f},  {0, 10, -90.00001525878906f},   {0, -10, 90.00001525878906f},
        {-10, 0, 180.0f},               {10, 0, 0.0f},                  {0, 0, 0.0f},
        {3, 4, -53.13011169433594f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MyGame::getAngle(0, 0, c.x2, c.y2), c.angle) << c.x2 << "," << c.y2;
        EXPECT_EQ(MyGame::getAngle(Vec2{5, 5}, Vec2{5 + c.x2, 5 + c.y2}), c.angle) << "point overload";
    }
}

TEST(UtilsGeometryTest, GetAngleTruncatesDifferencesButPicksTheQuadrantFromTheCoordinates) {
    // Both differences truncate to 0: base 0, and x2 > x1, y2 > y1 gives -0.
    const float up = MyGame::getAngle(0, 0, 0.5f, 0.9f);
    EXPECT_EQ(up, 0.0f);
    EXPECT_TRUE(std::signbit(up));
    // dx truncates to 0 while x2 < x1: the left half, base 90 (|dy| = 10).
    EXPECT_EQ(MyGame::getAngle(0, 0, -0.5f, 10.0f), static_cast<float>(90 * 57.29579143 * M_PI / 180 + 180));
    EXPECT_EQ(MyGame::getAngle(0, 0, -0.5f, 0.0f), 180.0f) << "x2 < x1, y2 = y1";
}

TEST(UtilsGeometryTest, ContainsInPoly1EvenOddInIntegers) {
    EXPECT_TRUE(containsInPoly1(SQUARE, 4, {5, 5}));
    EXPECT_FALSE(containsInPoly1(SQUARE, 4, {15, 5}));
    EXPECT_FALSE(containsInPoly1(SQUARE, 4, {5, 15}));
    EXPECT_FALSE(containsInPoly1(SQUARE, 4, {-1, 5}));
    for (const Vec2 p : {Vec2{5, 5}, Vec2{0, 0}, Vec2{1, 1}}) {
        EXPECT_FALSE(containsInPoly1(SQUARE, 2, p)) << "two vertices";
        EXPECT_FALSE(containsInPoly1(SQUARE, 0, p));
    }
    // Coordinates are truncated toward zero: 9.9 counts as 9.
    EXPECT_TRUE(containsInPoly1(SQUARE, 4, {9.9f, 9.9f}));
    // A concave polygon (a U): the notch is outside.
    const Vec2 u[] = {{0, 0}, {30, 0}, {30, 30}, {20, 30}, {20, 10}, {10, 10}, {10, 30}, {0, 30}};
    EXPECT_TRUE(containsInPoly1(u, 8, {5, 20}));
    EXPECT_FALSE(containsInPoly1(u, 8, {15, 20}));
    EXPECT_TRUE(containsInPoly1(u, 8, {15, 5}));
    EXPECT_TRUE(Utils::containsInPoly(u, 8, {25, 25}));
    // Far-away coordinates neither overflow nor wrap.
    const Vec2 huge[] = {{-3e9f, -3e9f}, {3e9f, -3e9f}, {3e9f, 3e9f}, {-3e9f, 3e9f}};
    EXPECT_TRUE(containsInPoly1(huge, 4, {0, 0}));
}

TEST(UtilsGeometryTest, ContainsInPoly2ForClockwiseConvexPolygons) {
    const Vec2 clockwise[] = {{0, 10}, {10, 10}, {10, 0}, {0, 0}};
    EXPECT_TRUE(containsInPoly2(clockwise, 4, {5, 5}));
    EXPECT_TRUE(containsInPoly2(clockwise, 4, {10, 5})) << "on an edge";
    EXPECT_FALSE(containsInPoly2(clockwise, 4, {11, 5}));
    EXPECT_FALSE(containsInPoly2(SQUARE, 4, {5, 5})) << "counter-clockwise vertices";
    EXPECT_FALSE(containsInPoly2(clockwise, 2, {5, 5}));
}

TEST(UtilsGeometryTest, ContainsInLineBandsByDirection) {
    struct Case {
        Vec2 a, b, p;
        bool inside;
    };
    // Width 6: h = 3.5.
    const Case cases[] = {
        // horizontal: stops exactly at the ends
        {{30, 100}, {100, 100}, {65, 102}, true},
        {{30, 100}, {100, 100}, {25, 100}, false},
        {{100, 100}, {30, 100}, {65, 98}, true},  // ends given right to left
        {{30, 100}, {100, 100}, {65, 104}, false},
        // vertical: reaches h beyond both ends
        {{30, 100}, {30, 170}, {30, 97}, true},
        {{30, 170}, {30, 100}, {30, 97}, true},
        {{30, 100}, {30, 170}, {30, 172}, true},
        {{30, 100}, {30, 170}, {34, 130}, false},
        // rising and falling: the segment shifted by h along both axes
        {{0, 0}, {100, 100}, {50, 52}, true},
        {{0, 0}, {100, 100}, {50, 58}, false},
        {{0, 100}, {100, 0}, {50, 52}, true},
        {{100, 0}, {0, 100}, {50, 48}, true},
        {{0, 100}, {100, 0}, {50, 60}, false},
        // a single point: a square of side 2h around it
        {{50, 50}, {50, 50}, {52, 47}, true},
        {{50, 50}, {50, 50}, {55, 50}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utils::containsInLine(c.a, c.b, c.p, 6.0f, false), c.inside)
            << "(" << c.a.x << "," << c.a.y << ")-(" << c.b.x << "," << c.b.y << ") p (" << c.p.x << "," << c.p.y << ")";
    }
}

TEST_F(RecordingRendererTest, ContainsInLineDiagnosticDrawsTheBandInBlue) {
    EXPECT_FALSE(Utils::containsInLine({30, 100}, {100, 100}, {65, 100}, 6.0f, true));
    ASSERT_EQ(mRenderer->polygons().size(), 1u);
    const auto& band = mRenderer->polygons()[0];
    EXPECT_EQ(band.color, (engine::Color4F{0, 0, 1, 1}));
    EXPECT_EQ(band.vertices, (std::vector<Vec2>{{30, 103.5f}, {100, 103.5f}, {100, 96.5f}, {30, 96.5f}}));
    EXPECT_TRUE(Utils::containsInLine({30, 100}, {100, 100}, {65, 100}, 6.0f, false));
    EXPECT_EQ(mRenderer->polygons().size(), 1u) << "no drawing without the diagnostic flag";
}

TEST(UtilsGeometryTest, ContainsInRectGrowsByHalfTheMargin) {
    const engine::Rect rect(10, 10, 20, 20);
    EXPECT_TRUE(Utils::containsInRect(rect, {20, 20}, 0));
    EXPECT_FALSE(Utils::containsInRect(rect, {32, 20}, 0));
    EXPECT_TRUE(Utils::containsInRect(rect, {32, 20}, 7)) << "7 / 2 = 3";
    EXPECT_FALSE(Utils::containsInRect(rect, {34, 20}, 7));
    EXPECT_FALSE(Utils::containsInRect(rect, {12, 20}, -5)) << "a negative margin shrinks it: -5 / 2 = -2";
    EXPECT_TRUE(Utils::containsInRect(rect, {13, 20}, -5));
}

TEST_F(RecordingRendererTest, DrawSolidLineFillsABandOfWidthPlusOne) {
    const engine::Color4F colour{0.2f, 0.4f, 0.6f, 0.5f};
    Utils::drawSolidLine({10, 20}, {110, 20}, 0.1f, colour);
    Utils::drawSolidLine({0, 0}, {0, 50}, 4.0f, colour);
    ASSERT_EQ(mRenderer->polygons().size(), 2u);

    // Horizontal, width 0.1: the band is 1.1 wide, the quarter-left normal points up.
    const auto& thin = mRenderer->polygons()[0];
    EXPECT_EQ(thin.color, colour);
    ASSERT_EQ(thin.vertices.size(), 4u);
    const float h = 0.1f * 0.5f + 0.5f;
    EXPECT_EQ(thin.vertices, (std::vector<Vec2>{{10, 20 + h}, {110, 20 + h}, {110, 20 - h}, {10, 20 - h}}));
    EXPECT_NEAR(thin.vertices[0].y - thin.vertices[3].y, 1.1f, 1e-5);

    // Vertical upwards, width 4: the normal points to -x.
    EXPECT_EQ(mRenderer->polygons()[1].vertices, (std::vector<Vec2>{{-2.5f, 0}, {-2.5f, 50}, {2.5f, 50}, {2.5f, 0}}));
}
