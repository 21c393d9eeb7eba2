// The atlas's arithmetic without GL: where rectangles go on a page, how released places are taken
// again, which pictures get no place, and how a picture's region maps onto its page.
#include <gtest/gtest.h>

#include <vector>

#include "engine/AtlasPacker.h"
#include "engine/TextureAtlas.h"

using namespace engine;

namespace {

bool overlap(const AtlasRect& a, const AtlasRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Every rectangle lies on the page and none overlaps another.
void expectDisjointOnPage(const std::vector<AtlasRect>& rects, int size) {
    for (size_t i = 0; i < rects.size(); ++i) {
        const AtlasRect& r = rects[i];
        EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= size && r.y + r.height <= size) << "rect " << i;
        for (size_t j = 0; j < i; ++j) EXPECT_FALSE(overlap(r, rects[j])) << "rects " << j << " and " << i;
    }
}

}  // namespace

TEST(AtlasPackerTest, RectanglesOfMixedSizesFillThePageWithoutOverlapping) {
    AtlasPacker packer(160, 160);
    std::vector<AtlasRect> placed;
    // Sizes as a scene has them: buttons, dots, labels of one line, one tall picture.
    const int sizes[][2] = {{62, 22}, {12, 12}, {30, 30}, {62, 22}, {40, 90}, {12, 12}, {26, 14}, {62, 22},
                            {30, 30}, {26, 14}, {12, 12}, {100, 8}, {30, 30}, {26, 14}};
    for (const auto& size : sizes) {
        const auto rect = packer.allocate(size[0], size[1]);
        ASSERT_TRUE(rect) << size[0] << "x" << size[1];
        EXPECT_EQ(rect->width, size[0]);
        EXPECT_EQ(rect->height, size[1]);
        placed.push_back(*rect);
    }
    expectDisjointOnPage(placed, 160);
    EXPECT_EQ(packer.liveCount(), static_cast<int>(placed.size()));
    // Filled up with more of one size, over half the page is used before it refuses.
    while (auto rect = packer.allocate(30, 30)) placed.push_back(*rect);
    expectDisjointOnPage(placed, 160);
    int used = 0;
    for (const AtlasRect& r : placed) used += r.width * r.height;
    EXPECT_GT(used, 160 * 160 / 2);
    // What is larger than the page, or empty, is refused on any page.
    EXPECT_FALSE(AtlasPacker(160, 160).allocate(161, 1));
    EXPECT_FALSE(AtlasPacker(160, 160).allocate(1, 161));
    EXPECT_FALSE(AtlasPacker(160, 160).allocate(0, 5));
}

TEST(AtlasPackerTest, ASmallRectangleOpensAShelfOfItsOwnRatherThanWastingATallOne) {
    AtlasPacker packer(256, 256);
    const auto tall = packer.allocate(100, 200);
    const auto dot = packer.allocate(10, 10);
    ASSERT_TRUE(tall && dot);
    EXPECT_EQ(dot->y, 200);  // not beside the tall one, whose shelf is 200 rows high
    // Once the page has no rows left, the tall shelf takes it after all.
    const auto big = packer.allocate(256, 46);
    ASSERT_TRUE(big);
    const auto late = packer.allocate(20, 20);
    ASSERT_TRUE(late);
    EXPECT_EQ(late->y, 0);
    expectDisjointOnPage({*tall, *dot, *big, *late}, 256);
}

TEST(AtlasPackerTest, ReleasedPlacesAreTakenAgainAndJoinTheirNeighbours) {
    AtlasPacker packer(100, 20);
    const auto a = packer.allocate(30, 20);
    const auto b = packer.allocate(30, 20);
    const auto c = packer.allocate(30, 20);
    ASSERT_TRUE(a && b && c);
    EXPECT_FALSE(packer.allocate(40, 20)) << "only 10 columns are left";

    // A label whose text changes gives its place back and the new texture of the same size
    // takes it.
    packer.release(*b);
    const auto again = packer.allocate(30, 20);
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, *b);

    // Two released neighbours make one wider place; releasing twice changes nothing.
    packer.release(*a);
    packer.release(*again);
    packer.release(*a);
    EXPECT_EQ(packer.liveCount(), 1);
    const auto wide = packer.allocate(60, 20);
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->x, 0);
    expectDisjointOnPage({*wide, *c}, 100);

    // A page emptied from the top takes shelves of another height again.
    packer.release(*wide);
    packer.release(*c);
    EXPECT_EQ(packer.liveCount(), 0);
    EXPECT_TRUE(packer.allocate(100, 5));
    EXPECT_TRUE(packer.allocate(100, 15));
}

TEST(TextureAtlasTest, PicturesGetPlacesWithABorderOnNewPagesAsTheyFillAndNoneWhenTooBig) {
    TextureAtlas atlas(64);
    const auto first = atlas.place(30, 30);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->page, 0);
    EXPECT_EQ(first->rect, (AtlasRect{1, 1, 30, 30}));
    const auto second = atlas.place(30, 30);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->rect, (AtlasRect{33, 1, 30, 30}));  // its border beside the first's

    // The largest picture a page takes leaves room for its border; one more texel is too big.
    const auto whole = atlas.place(62, 62);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->page, 1);
    EXPECT_FALSE(atlas.place(63, 10));
    EXPECT_FALSE(atlas.place(10, 63));
    EXPECT_EQ(atlas.pageCount(), 2);

    // The first page takes more until it is full; a removed place is free again.
    const auto third = atlas.place(30, 30);
    ASSERT_TRUE(third);
    EXPECT_EQ(third->page, 0);
    atlas.remove(*whole);
    const auto back = atlas.place(62, 62);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->page, 1);
}

TEST(TextureAtlasTest, RegionsOfAPictureMapOntoItsPlaceOnThePage) {
    const TextureAtlas::Placement placement{0, {16, 32, 64, 32}};
    struct Case {
        TextureRegion local;
        TextureRegion page;
    };
    const Case cases[] = {
        {{0, 0, 1, 1}, {16 / 256.0f, 32 / 256.0f, 80 / 256.0f, 64 / 256.0f}},
        {{0, 0, 0.5f, 1}, {16 / 256.0f, 32 / 256.0f, 48 / 256.0f, 64 / 256.0f}},
        {{0.25f, 0.5f, 0.75f, 1}, {32 / 256.0f, 48 / 256.0f, 64 / 256.0f, 64 / 256.0f}},
    };
    for (const Case& c : cases) {
        const TextureRegion r = TextureAtlas::pageRegion(256, placement, c.local);
        EXPECT_FLOAT_EQ(r.u0, c.page.u0);
        EXPECT_FLOAT_EQ(r.v0, c.page.v0);
        EXPECT_FLOAT_EQ(r.u1, c.page.u1);
        EXPECT_FLOAT_EQ(r.v1, c.page.v1);
    }
}

TEST(TextureAtlasTest, TheBorderRepeatsTheEdgeTexels) {
    Image picture(2, 2);
    const uint8_t colours[4][4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 0}};
    for (int i = 0; i < 4; ++i) std::copy(colours[i], colours[i] + 4, picture.pixel(i % 2, i / 2));
    const Image bordered = TextureAtlas::withBorder(picture);
    ASSERT_EQ(bordered.width, 4);
    ASSERT_EQ(bordered.height, 4);
    // Each texel of the 4 x 4 result is the picture's texel nearest to it.
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            const uint8_t* expected = picture.pixel(x < 2 ? 0 : 1, y < 2 ? 0 : 1);
            EXPECT_TRUE(std::equal(expected, expected + 4, bordered.pixel(x, y))) << x << "," << y;
        }
    }
    EXPECT_TRUE(TextureAtlas::withBorder(Image{}).empty());
}
