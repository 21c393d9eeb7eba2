// The editor canvas: grid arithmetic, dots and line marks with their sprites, loading and clearing,
// and the custom drawing of grid, level lines and tracking line.

#include <gtest/gtest.h>

#include <cmath>

#include "level/BoardStyle.h"
#include "level/LevelGrid.h"
#include "play/Levels.h"

namespace {

class CanvasTest : public PlayFixture {
protected:
    // The editor on a custom level (its canvas part).
    LevelEditorLayer* openEditor(const std::vector<tLevelText>& season, int level, bool copyAsNew = false) {
        writeSeason(1, true, season);
        MyGame::setGameMode(MODE_CUSTOM);
        runner().runWithScene(LevelEditorLayer::scene(1, level, copyAsNew));
        return running<LevelEditorLayer>();
    }
    template <class T>
    static int childrenOf(engine::Node* node) {
        int count = 0;
        for (const auto& child : node->getChildren())
            if (dynamic_cast<T*>(child.get()) != nullptr) ++count;
        return count;
    }
    // What the canvas drew, without the editor's white background.
    std::vector<engine::RecordingRenderer::Polygon> drawnPolygons() {
        mRenderer->clear();
        runner().drawFrame();
        std::vector<engine::RecordingRenderer::Polygon> drawn;
        for (const auto& polygon : mRenderer->polygons())
            if (!(polygon.color == engine::Color4F{1.0f, 1.0f, 1.0f, 1.0f})) drawn.push_back(polygon);
        return drawn;
    }
};

TEST_F(CanvasTest, CellsAndPointsConvertBothWays) {
    struct PointCase {
        int pos;
        engine::Vec2 point;
    };
    for (const PointCase c : {PointCase{0, {30, 685}}, PointCase{12, {450, 685}}, PointCase{13, {30, 650}},
                              PointCase{220, {450, 125}}, PointCase{221, {30, 90}}, PointCase{-1, {-10000, -10000}}}) {
        EXPECT_EQ(LevelEditorLayer::getDotPointByPos(c.pos), c.point) << c.pos;
    }
    LevelEditorLayer layer;
    struct CellCase {
        engine::Vec2 point;
        int pos;
    };
    for (const CellCase c : {CellCase{{42.9f, 685}, 0}, CellCase{{43, 685}, -1}, CellCase{{47.5f, 685}, -1},
                             CellCase{{53, 685}, 1}, CellCase{{450, 125}, 220}, CellCase{{30, 90}, -1}}) {
        EXPECT_EQ(layer.getSelectedDotPosition(c.point), c.pos) << c.point.x << "," << c.point.y;
    }
}

TEST_F(CanvasTest, DotsAndLinesGetTheirSpritesTintsAndMarks) {
    LevelEditorLayer* layer = openEditor({levels::triangle()}, 2);  // a new level: empty canvas
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(layer->getLevelData().getDots().empty());
    const int spritesBefore = childrenOf<engine::Sprite>(layer);

    struct DotCase {
        int type, pos;
        engine::Color3B tint;
    };
    const DotCase dots[] = {{DOT_NORMAL, 0, {46, 215, 210}},   {DOT_WARP, 2, {255, 200, 0}},
                            {DOT_TRIGGER_DIR, 4, {100, 255, 100}}, {DOT_TRIGGER_PATH, 6, {255, 0, 0}},
                            {9, 8, {77, 77, 77}}};
    for (const DotCase& c : dots) {
        tDotData* dot = layer->addDot(c.type, c.pos);
        ASSERT_NE(dot, nullptr);
        ASSERT_NE(dot->sprite, nullptr);
        EXPECT_EQ(dot->sprite->getColor(), c.tint);
        EXPECT_EQ(dot->sprite->getPosition(), LevelEditorLayer::getDotPointByPos(c.pos));
        EXPECT_EQ(dot->sprite->getLocalZOrder(), 3);
        EXPECT_EQ(dot->sprite->getTag(), c.pos);
        // In the editor every dot carries its number.
        ASSERT_EQ(layer->getDotLabels().count(dot->idx), 1u);
        EXPECT_EQ(layer->getDotLabels().at(dot->idx)->getString(), std::to_string(dot->idx));
    }
    EXPECT_EQ(layer->addDot(DOT_NORMAL, 0), nullptr);  // the cell is taken
    EXPECT_EQ(childrenOf<engine::Sprite>(layer), spritesBefore + 5);

    // Cells 0 and 2 lie at (30, 685) and (100, 685): a backward direction line's arrow sits a
    // third of the way along and points back.
    layer->addLine(LINE_DIRECTION, 0, 1, STATUS_BACKWARD);
    const tLineData* direction = layer->getLevelData().getLines().back();
    ASSERT_NE(direction->sprite, nullptr);
    EXPECT_NEAR(direction->sprite->getPosition().x, 53.33f, 0.01f);
    EXPECT_NEAR(direction->sprite->getPosition().y, 685.0f, 0.01f);
    EXPECT_NEAR(direction->sprite->getRotation(), 180.0f, 0.01f);
    EXPECT_EQ(direction->sprite->getColor(), (engine::Color3B{100, 255, 100}));

    // The same dots joined the other way round: refused, the first line and its mark stay.
    engine::Sprite* mark = direction->sprite;
    layer->addLine(LINE_NORMAL, 1, 0, STATUS_BOTH_WAYS);
    EXPECT_EQ(layer->getLevelData().getLines().size(), 1u);
    EXPECT_EQ(direction->sprite, mark);

    // A two-way normal line has no mark until it becomes one-way.
    layer->addLine(LINE_NORMAL, 1, 2, STATUS_BOTH_WAYS);
    tLineData* normal = layer->getLevelData().getLines().back();
    EXPECT_EQ(normal->sprite, nullptr);
    normal->status = STATUS_ONE_SIDE;
    layer->updateLineStatus(normal);
    ASSERT_NE(normal->sprite, nullptr);
    EXPECT_EQ(normal->sprite->getPictureName(), "arrow.png");
    EXPECT_EQ(normal->sprite->getColor(), (engine::Color3B{0, 255, 255}));

    // Marks of the other kinds; the editor shows one-way warp arrows.
    layer->addLine(LINE_WARP, 2, 3, STATUS_ONE_SIDE);
    EXPECT_EQ(layer->getLevelData().getLines().back()->sprite->getColor(), (engine::Color3B{255, 220, 0}));
    layer->addLine(LINE_OX, 3, 4, STATUS_PATH_O);
    EXPECT_EQ(layer->getLevelData().getLines().back()->sprite->getPictureName(), "path-o.png");
    layer->addLine(LINE_OX, 3, 0, STATUS_PATH_X);
    EXPECT_EQ(layer->getLevelData().getLines().back()->sprite->getPictureName(), "path-x.png");
    layer->addLine(7, 4, 0, 1);
    EXPECT_EQ(layer->getLevelData().getLines().back()->sprite, nullptr);
}

TEST_F(CanvasTest, TheEditorDrawsGridLevelLinesAndTrackingLineWithTheirColours) {
    const tLevelText level{{{0, DOT_NORMAL, 28}, {1, DOT_NORMAL, 30}, {2, DOT_NORMAL, 32}, {3, DOT_NORMAL, 80},
                            {4, DOT_NORMAL, 84}},
                           {{LINE_DOUBLE, 0, 1, STATUS_BOTH_WAYS},
                            {LINE_DIRECTION, 1, 2, STATUS_FORWARD},
                            {LINE_OX, 2, 3, STATUS_PATH_X},
                            {LINE_WARP, 3, 4, STATUS_BOTH_WAYS},
                            {LINE_NORMAL, 4, 0, STATUS_BOTH_WAYS},
                            {LINE_NORMAL, 4, 9, STATUS_BOTH_WAYS}},  // names no dot: skipped
                           {}};
    LevelEditorLayer* layer = openEditor({level}, 1);
    ASSERT_NE(layer, nullptr);
    const auto polygons = drawnPolygons();
    // 13 vertical and 17 horizontal grid lines, then the five level lines, each in the pieces of
    // its pattern (two strokes for the double line, dashes for the direction line, dots for the
    // warp line, one piece for the others).
    struct Drawn {
        engine::Color4F color;
        BoardStyle::Pattern pattern;
        int from, to;
    };
    const Drawn lines[] = {{{1.0f, 0.4f, 0.6f, 1.0f}, BoardStyle::Pattern::DOUBLED, 28, 30},
                           {{0.0f, 1.0f, 0.4f, 1.0f}, BoardStyle::Pattern::DASHED, 30, 32},
                           {{0.6f, 0.6f, 0.6f, 1.0f}, BoardStyle::Pattern::SOLID, 32, 80},
                           {{1.0f, 0.78f, 0.0f, 0.5f}, BoardStyle::Pattern::DOTTED, 80, 84},
                           {{0.75f, 0.75f, 0.75f, 1.0f}, BoardStyle::Pattern::SOLID, 84, 28}};
    size_t expectedCount = 30;
    for (const Drawn& line : lines)
        expectedCount += BoardStyle::strokes(LevelGrid::cellPoint(line.from), LevelGrid::cellPoint(line.to), line.pattern,
                                             3.0f, 1.0f, false)
                             .size();
    ASSERT_EQ(polygons.size(), expectedCount);
    EXPECT_GT(expectedCount, 30u + 5u + 4u) << "the patterns are drawn in pieces";
    for (size_t i = 0; i < 30; ++i) {
        EXPECT_FLOAT_EQ(polygons[i].color.r, 0.2f);
        const size_t index = i < 13 ? i : i - 13;
        EXPECT_FLOAT_EQ(polygons[i].color.a, index % 2 == 0 ? 0.2f : 0.1f) << i;
    }
    size_t next = 30;
    for (const Drawn& line : lines) {
        const size_t pieces = BoardStyle::strokes(LevelGrid::cellPoint(line.from), LevelGrid::cellPoint(line.to),
                                                  line.pattern, 3.0f, 1.0f, false)
                                  .size();
        for (size_t k = 0; k < pieces; ++k, ++next) {
            EXPECT_EQ(polygons[next].color, line.color) << "line from cell " << line.from;
            EXPECT_EQ(polygons[next].blend,
                      (engine::BlendFunc{engine::BlendFactor::One, engine::BlendFactor::OneMinusSrcAlpha}));
        }
    }
    // A solid level line is width 3 + 1 across: the band of 4-0 is the last polygon.
    const auto& band = polygons.back().vertices;
    ASSERT_EQ(band.size(), 4u);
    const float across = std::hypot(band[0].x - band[3].x, band[0].y - band[3].y);
    EXPECT_NEAR(across, 4.0f, 0.001f);
}

TEST_F(CanvasTest, LoadingKeepsStoredIndicesAndResettingClearsTheCanvas) {
    // Indices out of cell order: the canvas keeps them, and the labels follow.
    const tLevelText level{{{1, DOT_NORMAL, 28}, {0, DOT_WARP, 30}},
                           {{LINE_NORMAL, 1, 0, STATUS_ONE_SIDE}, {LINE_DOUBLE, 0, 1, STATUS_BOTH_WAYS}},
                           {1, 0, -1}};
    LevelEditorLayer* layer = openEditor({level}, 1);
    ASSERT_NE(layer, nullptr);
    const LevelData& data = layer->getLevelData();
    ASSERT_EQ(data.getDots().size(), 2u);
    EXPECT_EQ(data.findDotByPos(28)->idx, 1);
    EXPECT_EQ(data.findDotByPos(30)->idx, 0);
    EXPECT_EQ(layer->getDotLabels().at(1)->getString(), "1");
    EXPECT_EQ(layer->getDotLabels().at(0)->getString(), "0");
    EXPECT_EQ(layer->getDotLabels().at(0)->getPosition(), LevelEditorLayer::getDotPointByPos(30));
    EXPECT_EQ(data.getLines().size(), 1u);  // the second line between the same dots is dropped
    EXPECT_EQ(data.getSolution(), (std::vector<int>{1, 0}));  // negative entries are refused
    ASSERT_NE(data.getLines()[0]->sprite, nullptr);

    const int sprites = childrenOf<engine::Sprite>(layer);
    const int labels = childrenOf<engine::Label>(layer);
    layer->resetLevel();
    EXPECT_TRUE(layer->getLevelData().getDots().empty());
    EXPECT_FALSE(layer->getLevelData().getModified());
    EXPECT_TRUE(layer->getDotLabels().empty());
    EXPECT_EQ(childrenOf<engine::Sprite>(layer), sprites - 3);  // two dots, one mark
    EXPECT_EQ(childrenOf<engine::Label>(layer), labels - 2);

    // A level that cannot be read leaves the canvas as it was.
    tDotData* kept = layer->addDot(DOT_NORMAL, 5);
    ASSERT_NE(kept, nullptr);
    std::filesystem::remove(customSeasonPath(1));
    EXPECT_FALSE(layer->loadLevelData());
    EXPECT_EQ(layer->getLevelData().getDots().size(), 1u);
    EXPECT_EQ(layer->getLevelData().findDotByPos(5), kept);
}

TEST_F(CanvasTest, ACopyOpensAsTheLevelAfterTheLastWithTheStoredFigure) {
    LevelEditorLayer* layer = openEditor({levels::triangle(), levels::redSwap()}, 1, true);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getLevel(), 3);
    EXPECT_TRUE(layer->isEditMode());
    EXPECT_EQ(layer->getLevelData().getDots().size(), 3u);
    EXPECT_EQ(layer->getLevelData().getLines().size(), 3u);
    EXPECT_EQ(layer->getDotLabels().size(), 3u);
}

}  // namespace
