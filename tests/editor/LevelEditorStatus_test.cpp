// The editor's status above the grid: whether the level on the canvas can be solved, worked out
// after every edit without holding up a frame; the save stays as it was.

#include <gtest/gtest.h>

#include "EditorFixture.h"

namespace {

// A triangle 0 (cell 28), 1 (cell 32), 2 (cell 80) with a stored solution that clears it.
tLevelText triangle() {
    return {{{0, DOT_NORMAL, 28}, {1, DOT_NORMAL, 32}, {2, DOT_NORMAL, 80}},
            {{LINE_NORMAL, 0, 1, STATUS_BOTH_WAYS},
             {LINE_NORMAL, 1, 2, STATUS_BOTH_WAYS},
             {LINE_NORMAL, 2, 0, STATUS_BOTH_WAYS}},
            {0, 1, 2, 0}};
}

class StatusTest : public EditorFixture {
protected:
    LevelEditorLayer* openWith(const std::vector<tLevelText>& season, int level) {
        writeSeason(1, true, season);
        LevelEditorLayer* layer = openEditor(level);
        elapse(0.4);
        return layer;
    }
    // A stroke from one cell to another, as the player draws a line.
    void drawLine(int from, int to) {
        down(cell(from));
        move(cell(to));
        up(cell(to));
        elapse(0.4);
    }
};

TEST_F(StatusTest, TheStatusFollowsEveryEdit) {
    openWith({triangle()}, 1);
    EXPECT_EQ(statusAfterFrames(), "Solvable");
    const engine::Label* status = editor()->getStatusLabel();
    EXPECT_EQ(status->getPosition(), (engine::Vec2{240, LevelEditorLayer::STATUS_Y}));
    EXPECT_EQ(status->getColor(), (engine::Color3B{0, 150, 60}));

    // A tail from dot 0: still one stroke (from the tail's end), but not the stored one.
    drawLine(28, 24);
    EXPECT_EQ(statusAfterFrames(), "Solvable, but the stored solution no longer fits");
    // A second tail from dot 1: four dots of odd degree, no stroke passes every line.
    drawLine(32, 36);
    EXPECT_EQ(statusAfterFrames(), "No solution found");
    EXPECT_EQ(editor()->getStatusLabel()->getColor(), (engine::Color3B{210, 30, 30}));

    // The save's report agrees with the status: the level breaks no rule, but no stroke clears it.
    pressEditor("level_save");
    EXPECT_EQ(editorDialogText(),
              "Level saved.\n\nValidation is ok\n\nNo solution was found:\nnobody can clear this level yet.");
    // The stored solution is the loaded one, only renumbered with the dots: cells 28, 32, 80, 28.
    const LevelData saved = stored(1);
    std::vector<int> cells;
    for (int idx : saved.getSolution()) cells.push_back(saved.findDotByIdx(idx)->pos);
    EXPECT_EQ(cells, (std::vector<int>{28, 32, 80, 28}));
}

TEST_F(StatusTest, ANewLevelShowsNoStatusUntilItHasALine) {
    openWith({triangle()}, 2);
    EXPECT_EQ(statusAfterFrames(), "");
    tap(cell(28));
    elapse(0.4);
    EXPECT_EQ(statusAfterFrames(), "");
    drawLine(28, 30);
    // No stored solution, so none that could stop fitting: the search finds a stroke.
    EXPECT_EQ(statusAfterFrames(), "Solvable");
    // A dot without a line would be solvable too (the stroke never needs it): the status says so.
    tap(cell(100));
    elapse(0.4);
    EXPECT_EQ(statusAfterFrames(), "A dot has no line");
    pressEditor("level_save");
    EXPECT_EQ(editorDialogText(), "Level saved.\n\nEvery dot should have one or more lines\n");
}

TEST_F(StatusTest, ALargeLevelIsCheckedOverSeveralFrames) {
    // A level of 17 dots (season 1, level 120) without its stored solution: its search takes a
    // few slices.
    LevelData level;
    ASSERT_TRUE(LevelModel::loadLevelDataFromFile(
        std::string(VORDA_SOURCE_DIR) + "/assets/res/[level]rseason_1.xml", 120, level));
    level.getSolution().clear();
    ASSERT_TRUE(LevelModel::saveLevelData(1, 1, true, level));
    openEditor(1);
    EXPECT_EQ(statusAfterFrames(1), "Checking whether it can be solved...");
    int frames = 1;
    while (statusAfterFrames(1) == "Checking whether it can be solved..." && frames < 300) ++frames;
    EXPECT_GT(frames, 1);
    EXPECT_EQ(statusAfterFrames(0), "Solvable");
}

}  // namespace
