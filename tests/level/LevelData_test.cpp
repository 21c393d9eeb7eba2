/*
 * Exercises the in-memory form of a level: dots held by grid cell, lines in insertion order, the
 * solution list and the modified flag. The tests build records on the heap and hand them over
 * through addDot and addLine, and a successful add passes ownership to the level. Lines name their
 * dots by idx while most dot operations take a cell, so many cases cross from one key to the
 * other. Records only point at sprites; the tests and the node tree own those, which is why
 * removing a record and detaching its sprite are checked separately.
 */
#include "level/LevelData.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/Node.h"
#include "engine/Sprite.h"

namespace {

// The caller owns the record until addDot takes it. An idx of -1 asks addDot to assign one.
tDotData* newDot(int idx, int pos, int type = DOT_NORMAL) {
    auto* dot = new tDotData();
    dot->idx = idx;
    dot->pos = pos;
    dot->type = type;
    return dot;
}

// The caller owns the record until addLine returns true. What status stands for depends on the
// line type.
tLineData* newLine(int type, int dot1, int dot2, int status = 0) {
    auto* line = new tLineData();
    line->type = type;
    line->dot1 = dot1;
    line->dot2 = dot2;
    line->status = status;
    return line;
}

// Dots 0..count-1 in cells 10, 20, 30, ...
void addDots(LevelData& level, int count) {
    // A failed ASSERT returns from this helper only, so the calling test would still run on.
    for (int i = 0; i < count; ++i) ASSERT_TRUE(level.addDot(newDot(i, 10 * (i + 1))));
}

}  // namespace

// Indices 0, 1 and 7 lead to 8, and an empty level starts at 0.
TEST(LevelDataTest, AddDotAssignsOneMoreThanTheLargestIndex) {
    LevelData level;
    tDotData* first = newDot(-1, 5);
    ASSERT_TRUE(level.addDot(first));
    EXPECT_EQ(first->idx, 0);

    LevelData gaps;
    for (const auto& [idx, pos] : {std::pair{0, 1}, {1, 2}, {7, 3}}) gaps.addDot(newDot(idx, pos));
    tDotData* next = newDot(-1, 4);
    gaps.addDot(next);
    EXPECT_EQ(next->idx, 8) << "gaps are not filled";

    // Indices read from a file may be negative: the largest one still counts.
    LevelData negative;
    // Only -1 is a request for an index; -5 is stored as it stands. A search for the maximum that
    // started from -1 would give 0 here instead of -4.
    negative.addDot(newDot(-5, 1));
    tDotData* after = newDot(-1, 2);
    negative.addDot(after);
    EXPECT_EQ(after->idx, -4);

    EXPECT_FALSE(level.addDot(nullptr));
}

// A cell holds at most one dot, so the newcomer takes over with its own idx and type, and index 0
// is gone from the level.
TEST(LevelDataTest, AddDotReplacesTheDotInTheSameCellAndSetsModified) {
    LevelData level;
    EXPECT_FALSE(level.getModified());
    level.addDot(newDot(0, 12));
    EXPECT_TRUE(level.getModified());
    level.addDot(newDot(3, 12, DOT_WARP));
    ASSERT_EQ(level.getDots().size(), 1u);
    EXPECT_EQ(level.findDotByPos(12)->idx, 3);
    EXPECT_EQ(level.findDotByPos(12)->type, DOT_WARP);
}

TEST(LevelDataTest, AddLineRefusesAPairAlreadyJoinedInEitherOrder) {
    LevelData level;
    ASSERT_TRUE(level.addLine(newLine(LINE_NORMAL, 5, 3)));
    std::unique_ptr<tLineData> refused(newLine(LINE_DOUBLE, 3, 5));
    EXPECT_FALSE(level.addLine(refused.get())) << "whatever the types";
    ASSERT_EQ(level.getLines().size(), 1u);
    EXPECT_EQ(level.getLines()[0]->type, LINE_NORMAL);
    EXPECT_FALSE(level.addLine(nullptr));
    // The refused record stays with the caller (unique_ptr frees it; the leak checker sees a
    // double ownership as a double free).
}

TEST(LevelDataTest, LineLookupsFollowInsertionOrderAndTheirEnds) {
    LevelData level;
    level.addLine(newLine(LINE_NORMAL, 1, 4));
    level.addLine(newLine(LINE_OX, 7, 2, STATUS_PATH_O));
    level.addLine(newLine(LINE_DOUBLE, 4, 9));
    level.addLine(newLine(LINE_OX, 2, 8, STATUS_PATH_X));

    EXPECT_EQ(level.findLineByDotIdx(4, 4), level.getLines()[0]) << "a == b: first line touching the dot";
    EXPECT_EQ(level.findLineByDotIdx(9, 4), level.getLines()[2]);
    // Dots 1 and 9 each have a line, but none joins them.
    EXPECT_EQ(level.findLineByDotIdx(1, 9), nullptr);

    // The start lookup only looks at dot1; the any lookup at both ends, first in insertion order.
    EXPECT_EQ(level.findStartLineByDotIdxAndLineType(2, LINE_OX), level.getLines()[3]);
    EXPECT_EQ(level.findAnyLineByDotIdxAndLineType(2, LINE_OX), level.getLines()[1]);
    // Dot 7 does start a line, but one of another type.
    EXPECT_EQ(level.findStartLineByDotIdxAndLineType(7, LINE_NORMAL), nullptr);
}

// addDot replaces by cell and does not reject a repeated idx, so two dots can share one. The
// search goes by cell order: cell 12 wins although cell 40 was filled first.
TEST(LevelDataTest, FindDotByIdxReturnsTheDotInTheLowestCell) {
    LevelData level;
    level.addDot(newDot(3, 40));
    level.addDot(newDot(3, 12));
    ASSERT_NE(level.findDotByIdx(3), nullptr);
    EXPECT_EQ(level.findDotByIdx(3)->pos, 12);
    EXPECT_EQ(level.findDotByIdx(4), nullptr);
    EXPECT_EQ(level.findDotByPos(41), nullptr);
}

// The edge count is the number of passes the lines need. A double line adds 2, a warp 0, and an OX
// line is left out only with STATUS_PATH_X; even the odd status 7 counts as 1.
TEST(LevelDataTest, EdgeCountByLineTypeAndStatus) {
    struct Case {
        int type;
        int status;
        int passes;
    };
    const Case cases[] = {
        {LINE_NORMAL, STATUS_BOTH_WAYS, 1}, {LINE_NORMAL, STATUS_ONE_SIDE, 1}, {LINE_DOUBLE, 0, 2},
        {LINE_WARP, 0, 0},                  {LINE_WARP, 1, 0},                 {LINE_DIRECTION, STATUS_BACKWARD, 1},
        {LINE_OX, STATUS_PATH_X, 0},        {LINE_OX, STATUS_PATH_O, 1},       {LINE_OX, 7, 1},
        {9, 0, 1},  // an unknown type counts as one pass
    };
    for (const Case& c : cases) {
        // A fresh level for each case keeps the counts from adding up.
        LevelData level;
        level.addLine(newLine(c.type, 0, 1, c.status));
        EXPECT_EQ(level.getEdgeCnt(), c.passes) << "type " << c.type << " status " << c.status;
    }

    LevelData mixed;
    mixed.addLine(newLine(LINE_DOUBLE, 0, 1));
    mixed.addLine(newLine(LINE_WARP, 1, 2));
    mixed.addLine(newLine(LINE_OX, 2, 3, STATUS_PATH_X));
    mixed.addLine(newLine(LINE_OX, 2, 4, STATUS_PATH_O));
    mixed.addLine(newLine(LINE_DIRECTION, 4, 5, STATUS_FORWARD));
    // 2 for the double line, 0 for the warp, 0 and 1 for the OX lines, 1 for the direction line.
    EXPECT_EQ(mixed.getEdgeCnt(), 4);
}

// The level has no dots, so an index is not checked against them. The refused -1 leaves no gap in
// the list.
TEST(LevelDataTest, AddSolutionRefusesNegativeIndicesAndLeavesModifiedAlone) {
    LevelData level;
    EXPECT_TRUE(level.addSolution(0));
    EXPECT_FALSE(level.addSolution(-1));
    EXPECT_TRUE(level.addSolution(5));
    EXPECT_EQ(level.getSolution(), (std::vector<int>{0, 5}));
    EXPECT_FALSE(level.getModified());
}

TEST(LevelDataTest, LineCountOfADot) {
    LevelData level;
    addDots(level, 3);
    level.addLine(newLine(LINE_NORMAL, 0, 1));
    level.addLine(newLine(LINE_NORMAL, 2, 1));
    level.addLine(newLine(LINE_NORMAL, 0, 2));
    EXPECT_EQ(level.getLineCntByDot(level.findDotByIdx(1)), 2);
    EXPECT_EQ(level.getLineCntByDot(nullptr), 0);
}

TEST(LevelDataTest, DeletionsRemoveRecordsAndDetachTheirSprites) {
    auto layer = engine::Node::create();
    LevelData level;
    addDots(level, 3);  // idx 0, 1, 2 in cells 10, 20, 30
    auto dotSprite = engine::Sprite::create();
    auto lineSprite = engine::Sprite::create();
    layer->addChild(dotSprite);
    layer->addChild(lineSprite);
    level.findDotByPos(20)->sprite = dotSprite.get();
    level.addLine(newLine(LINE_NORMAL, 0, 1));
    level.addLine(newLine(LINE_NORMAL, 2, 0));
    level.addLine(newLine(LINE_NORMAL, 1, 2));
    level.getLines()[0]->sprite = lineSprite.get();
    // Adding the records set the flag. It is cleared so that the checks below see only what the
    // deletions do.
    level.setModified(false);

    EXPECT_FALSE(level.deleteLinesByPos(layer.get(), 55)) << "no dot in that cell";
    EXPECT_FALSE(level.getModified());

    // Every line at dot 1 goes, the others keep their order; its sprite leaves the layer.
    EXPECT_TRUE(level.deleteLinesByPos(layer.get(), 20));
    ASSERT_EQ(level.getLines().size(), 1u);
    EXPECT_EQ(level.getLines()[0]->dot1, 2);
    EXPECT_EQ(lineSprite->getParent(), nullptr);
    EXPECT_TRUE(level.getModified());

    // Without a node the sprite stays where it is.
    EXPECT_TRUE(level.deleteDot(nullptr, 20));
    EXPECT_EQ(dotSprite->getParent(), layer.get());
    EXPECT_EQ(level.findDotByPos(20), nullptr);
    EXPECT_FALSE(level.deleteDot(layer.get(), 20));

    tLineData* remaining = level.getLines()[0];
    // Lives on the stack and was never added, so the level must neither match it nor free it.
    tLineData stranger;
    EXPECT_FALSE(level.deleteLineByLine(layer.get(), &stranger)) << "compared by identity";
    EXPECT_TRUE(level.deleteLineByLine(layer.get(), remaining));
    EXPECT_TRUE(level.getLines().empty());
    engine::Node::drainReleaseQueue();
}

TEST(LevelDataTest, MoveDotKeepsItsIndexSoItsLinesFollow) {
    LevelData level;
    addDots(level, 2);
    auto sprite = engine::Sprite::create();
    level.findDotByPos(10)->sprite = sprite.get();
    level.addLine(newLine(LINE_NORMAL, 0, 1));
    level.setModified(false);

    // A move from an empty cell fails.
    EXPECT_FALSE(level.moveDot(99, 100, {0, 0}));
    ASSERT_TRUE(level.moveDot(10, 50, {100.0f, 200.0f}));
    EXPECT_EQ(level.findDotByPos(10), nullptr);
    ASSERT_NE(level.findDotByPos(50), nullptr);
    EXPECT_EQ(level.findDotByPos(50)->idx, 0);
    EXPECT_EQ(level.findDotByPos(50)->pos, 50);
    EXPECT_EQ(sprite->getPosition(), (engine::Vec2{100.0f, 200.0f}));
    EXPECT_NE(level.findLineByDotIdx(level.findDotByPos(50)->idx, 1), nullptr);
    EXPECT_TRUE(level.getModified());

    // Here source and target are the same cell. A move that cleared the target first would lose
    // the dot.
    EXPECT_TRUE(level.moveDot(50, 50, {1.0f, 1.0f})) << "onto its own cell";
    EXPECT_EQ(level.getDots().size(), 2u);
}

TEST(LevelDataTest, AssignmentCopiesRecordsResetsDrawCountsAndKeepsTheTargetsAuthor) {
    auto sprite = engine::Sprite::create();
    LevelData source;
    source.setAuthor("source author");
    addDots(source, 3);
    source.findDotByPos(10)->sprite = sprite.get();
    source.addLine(newLine(LINE_DOUBLE, 0, 1, STATUS_ONE_SIDE));
    source.addLine(newLine(LINE_NORMAL, 1, 2));
    source.getLines()[0]->drawCnt = 2;
    source.addSolution(0);
    source.addSolution(1);

    LevelData target;
    target.setAuthor("kept");
    // Five old dots against three in the source: the size check below shows that assignment
    // replaces the records and does not merge them.
    addDots(target, 5);
    target = source;

    EXPECT_EQ(target.getAuthor(), "kept");
    // The source's own flag is set by its adds, so the flag is reset and not copied.
    EXPECT_FALSE(target.getModified());
    ASSERT_EQ(target.getDots().size(), 3u);
    ASSERT_EQ(target.getLines().size(), 2u);
    EXPECT_EQ(target.getLines()[0]->drawCnt, 0);
    EXPECT_EQ(target.getLines()[0]->status, STATUS_ONE_SIDE);
    EXPECT_EQ(target.getSolution(), source.getSolution());
    // New records, sharing the sprite references.
    EXPECT_NE(target.findDotByPos(10), source.findDotByPos(10));
    EXPECT_EQ(target.findDotByPos(10)->sprite, sprite.get());
    target.findDotByPos(10)->type = DOT_WARP;
    EXPECT_EQ(source.findDotByPos(10)->type, DOT_NORMAL);

    const LevelData copy(source);
    EXPECT_EQ(copy.getAuthor(), "") << "the copy constructor starts from an empty level";
    EXPECT_EQ(copy.getLines().size(), 2u);

    // Clearing the target before copying would empty the source as well here.
    target = target;  // self-assignment keeps the level
    EXPECT_EQ(target.getDots().size(), 3u);
}

TEST(LevelDataTest, ClearAllEmptiesTheLevelButKeepsAuthorAndSprites) {
    auto layer = engine::Node::create();
    auto sprite = engine::Sprite::create();
    layer->addChild(sprite);
    LevelData level;
    level.setAuthor("a");
    addDots(level, 2);
    level.findDotByPos(10)->sprite = sprite.get();
    level.addLine(newLine(LINE_NORMAL, 0, 1));
    level.addSolution(1);

    // Takes no node, so it cannot detach sprites. Where they should leave the layer,
    // removeAllChildren has to run first, while the records still point at them.
    level.clearAll();
    EXPECT_TRUE(level.getDots().empty());
    EXPECT_TRUE(level.getLines().empty());
    EXPECT_TRUE(level.getSolution().empty());
    EXPECT_FALSE(level.getModified());
    EXPECT_EQ(level.getAuthor(), "a");
    EXPECT_EQ(sprite->getParent(), layer.get());
}

TEST(LevelDataTest, RemoveAllChildrenDetachesEveryDotAndLineSprite) {
    auto layer = engine::Node::create();
    auto dotSprite = engine::Sprite::create();
    auto lineSprite = engine::Sprite::create();
    auto unrelated = engine::Sprite::create();
    layer->addChild(dotSprite);
    layer->addChild(lineSprite);
    layer->addChild(unrelated);
    LevelData level;
    addDots(level, 2);
    level.findDotByPos(20)->sprite = dotSprite.get();
    level.addLine(newLine(LINE_NORMAL, 0, 1));
    level.getLines()[0]->sprite = lineSprite.get();

    // Without a node nothing is detached, and all three children remain.
    level.removeAllChildren(nullptr);
    EXPECT_EQ(layer->getChildren().size(), 3u);
    level.removeAllChildren(layer.get());
    // Only sprites that a dot or line points at are removed. The dot in cell 10 was given none and
    // is passed over.
    ASSERT_EQ(layer->getChildren().size(), 1u);
    EXPECT_EQ(layer->getChildren()[0].get(), unrelated.get());
    engine::Node::drainReleaseQueue();
}
