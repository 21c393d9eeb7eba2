// Leaving a level from play: back, share, and in custom mode edit, copy and delete.

#include <gtest/gtest.h>

#include "Levels.h"
#include "level/LevelFigure.h"
#include "level/LevelImport.h"
#include "level/LevelModel.h"

namespace {

class ActionsTest : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        writeSeason(1, false, levels::repeat(levels::triangle(), 5));
        writeSeason(1, true, {levels::triangle(), levels::redSwap(), levels::greenFlip()});
    }
    static std::string runningClass() {
        engine::Node* layer = running<engine::Node>();
        return layer == nullptr ? "" : layer->className();
    }
};

TEST_F(ActionsTest, BackReturnsToTheSceneBelowAndShareAsksTheHost) {
    MyGame::setLevelCleared(4);
    MyGame::pushScene("LevelSelectionLayer", 1, 4);
    open(MODE_NORMAL, 1, 4);
    pressBottom("share_btn");
    EXPECT_EQ(mHostLines.back(), R"({"host":"showShareSolvedLevelDlg","args":[1,4]})");
    EXPECT_EQ(effects(), std::vector<std::string>{"click.wav"});
    pressBottom("back_btn");
    EXPECT_EQ(runningClass(), "LevelSelectionLayer");
    EXPECT_TRUE(MyGame::getSceneStack().empty());
}

// A custom level is nobody's built-in level: its share says it is a custom level and carries the
// level itself, which a friend's import takes in.
TEST_F(ActionsTest, ACustomLevelsShareNamesItAndCarriesTheLevel) {
    open(MODE_CUSTOM, 1, 2);
    clearRecords();
    // The share button of the clear overlay.
    play()->onMenu_share_btn(nullptr);
    ASSERT_EQ(hostCalls(), std::vector<std::string>{"shareCustomLevels"});
    // The one text argument, as the host's report line quotes it.
    const std::string line = mHostLines.back();
    const size_t from = line.find("[\"") + 2;
    std::string text;
    for (size_t i = from; i < line.size() && line[i] != '"'; ++i) {
        if (line[i] != '\\') {
            text += line[i];
            continue;
        }
        const char escaped = line[++i];
        text += escaped == 'n' ? '\n' : escaped;
    }
    const std::string head = "I solved the custom level C1-2 in vorda! To play it yourself, copy this whole text, "
                             "open Custom in vorda and paste it there.\n";
    EXPECT_EQ(text.substr(0, head.size()), head);
    EXPECT_EQ(text.find("I solved level"), std::string::npos);

    std::vector<LevelData> levels;
    ASSERT_EQ(LevelImport::readLevels(text, levels), LevelImport::IMPORTED) << text;
    ASSERT_EQ(levels.size(), 1u);
    LevelData stored;
    ASSERT_TRUE(LevelModel::loadLevelData(1, 2, true, stored));
    EXPECT_EQ(LevelFigure::key(levels[0]), LevelFigure::key(stored));
}

TEST_F(ActionsTest, EditOpensTheEditorOnThisLevelAndItsBackRebuildsThePlayScene) {
    MyGame::pushScene("LevelSelectionLayer", 1, 2);
    open(MODE_CUSTOM, 1, 2);
    pressBottom("level_edit");
    ASSERT_EQ(MyGame::getSceneStack().size(), 2u);
    EXPECT_EQ(MyGame::getSceneStack().back()->sceneName, "PlayLayer");
    EXPECT_EQ(MyGame::getSceneStack().back()->level, 2);
    wait(0.3);
    auto* editor = running<LevelEditorLayer>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->className(), "LevelEditorLayer");
    EXPECT_EQ(editor->getLevel(), 2);
    EXPECT_EQ(editor->getLevelData().getDots().size(), 4u);

    // The editor stored a change; back from it plays the level as stored now.
    LevelData edited;
    ASSERT_TRUE(LevelModel::loadLevelData(1, 2, true, edited));
    edited.getLines().back()->status = STATUS_ONE_SIDE;
    ASSERT_TRUE(LevelModel::saveLevelData(1, 2, true, edited));
    MyGame::popScene(false);
    ASSERT_NE(play(), nullptr);
    EXPECT_EQ(play()->getLevel(), 2);
    EXPECT_EQ(play()->getLevelData().getLines().back()->status, STATUS_ONE_SIDE);
    MyGame::popScene(false);
    EXPECT_EQ(runningClass(), "LevelSelectionLayer");
}

TEST_F(ActionsTest, CopyOpensTheEditorOnANewLevelWithoutTouchingTheStack) {
    MyGame::pushScene("LevelSelectionLayer", 1, 2);
    open(MODE_CUSTOM, 1, 2);
    pressBottom("level_copy");
    wait(0.3);
    auto* editor = running<LevelEditorLayer>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->getLevel(), 4);
    EXPECT_EQ(editor->getLevelData().getDots().size(), 4u);
    ASSERT_EQ(MyGame::getSceneStack().size(), 1u);
    MyGame::popScene(false);
    EXPECT_EQ(runningClass(), "LevelSelectionLayer");
}

TEST_F(ActionsTest, DeleteConfirmsRemovesTheLevelAndReturnsAfterItsToast) {
    MyGame::pushScene("LevelSelectionLayer", 1, 2);
    PlayLayer* layer = open(MODE_CUSTOM, 1, 2);
    pressBottom("level_delete");
    EXPECT_EQ(dialogText(), MyGame::getResString("msg_confirm_level_delete", "?"));

    // Cancel: only the click.
    clearRecords();
    pressDialog(FSAlertLayer::TAG_CANCEL);
    EXPECT_EQ(effects(), std::vector<std::string>{"click.wav"});
    EXPECT_EQ(LevelModel::getLevelCnt(1, true), 3);

    pressBottom("level_delete");
    clearRecords();
    pressDialog(FSAlertLayer::TAG_OK);
    EXPECT_EQ(LevelModel::getLevelCnt(1, true), 2);
    LevelData moved;
    ASSERT_TRUE(LevelModel::loadLevelData(1, 2, true, moved));  // the green level moved down
    EXPECT_EQ(moved.findDotByPos(30)->type, DOT_TRIGGER_DIR);
    EXPECT_EQ(dialogText(), MyGame::getResString("msg_level_delete_ok", "?"));
    // The scene still shows the deleted level until the return 1.2 s later.
    wait(1.0);
    EXPECT_EQ(play(), layer);
    EXPECT_EQ(dialog(), nullptr);  // the toast lasted one second
    wait(0.2);
    EXPECT_EQ(runningClass(), "LevelSelectionLayer");
    EXPECT_EQ(effects(), (std::vector<std::string>{"click.wav", "click.wav"}));
}

TEST_F(ActionsTest, ADeleteThatFailsSaysSoAndReturnsAllTheSame) {
    MyGame::pushScene("LevelSelectionLayer", 1, 3);
    open(MODE_CUSTOM, 1, 3);
    std::filesystem::remove(customSeasonPath(1));  // the season no longer holds the level
    pressBottom("level_delete");
    pressDialog(FSAlertLayer::TAG_OK);
    EXPECT_EQ(dialogText(), MyGame::getResString("msg_level_delete_err", "?"));
    wait(1.2);
    EXPECT_EQ(runningClass(), "LevelSelectionLayer");

    // With nothing to return to, the scene stays and the click does not repeat.
    writeSeason(1, true, {levels::triangle(), levels::redSwap(), levels::greenFlip()});
    open(MODE_CUSTOM, 1, 3);
    pressBottom("level_delete");
    pressDialog(FSAlertLayer::TAG_OK);
    clearRecords();
    wait(4.0);
    EXPECT_EQ(effects(), std::vector<std::string>{"click.wav"});
    EXPECT_NE(play(), nullptr);
}

}  // namespace
