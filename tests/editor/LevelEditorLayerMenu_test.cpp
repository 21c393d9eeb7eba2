// The editor scene's set-up and its menu: what opening a stored, a new and a copied level shows,
// save with its report, reset, back, delete with its toast and return, and the help on the first
// two visits.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "EditorFixture.h"
#include "engine/KeyValueStore.h"
#include "game/NativeGame.h"
#include "util/AtomicFile.h"

namespace {

// Dots 0 (cell 28), 1 (cell 32), 2 (cell 80); lines 0-1 and 0-2.
tLevelText corner() {
    return {{{0, DOT_NORMAL, 28}, {1, DOT_NORMAL, 32}, {2, DOT_NORMAL, 80}},
            {{LINE_NORMAL, 0, 1, STATUS_BOTH_WAYS}, {LINE_NORMAL, 0, 2, STATUS_BOTH_WAYS}},
            {1, 0, 2}};
}

// Four dots and four lines, one of them a direction line from a green dot.
tLevelText kite() {
    return {{{0, DOT_TRIGGER_DIR, 6}, {1, DOT_NORMAL, 54}, {2, DOT_NORMAL, 62}, {3, DOT_NORMAL, 110}},
            {{LINE_DIRECTION, 0, 1, STATUS_FORWARD},
             {LINE_NORMAL, 0, 2, STATUS_BOTH_WAYS},
             {LINE_DOUBLE, 1, 3, STATUS_ONE_SIDE},
             {LINE_NORMAL, 2, 3, STATUS_BOTH_WAYS}},
            {0, 1, 3, 1, 3, 2, 0}};
}

class MenuTest : public EditorFixture {
protected:
    // Five levels: the kite third, the corner elsewhere.
    void writeFiveLevels() { writeSeason(1, true, {corner(), corner(), kite(), corner(), corner()}); }

    static engine::Label* title() {
        for (const auto& child : editor()->getChildren()) {
            auto* label = dynamic_cast<engine::Label*>(child.get());
            if (label != nullptr && label->getPosition() == engine::Vec2{240, 90}) return label;
        }
        return nullptr;
    }
    static std::string runningClass() {
        engine::Scene* scene = runner().getRunningScene();
        if (scene == nullptr || scene->getChildren().empty()) return {};
        return scene->getChildren().front()->className();
    }
    std::string seasonText() const {
        std::ifstream in(customSeasonPath(1), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static int helpSeenCnt() {
        return engine::KeyValueStore::current().getInt("gSeenCntOfLevelEditorHelp", -1);
    }
    static bool helpShown() { return editorDialogText().find("HOW TO EDIT") != std::string::npos; }
};

TEST_F(MenuTest, AStoredLevelOpensWithItsTitleMenuAndDots) {
    writeFiveLevels();
    LevelEditorLayer* layer = openEditor(3);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->className(), "LevelEditorLayer");
    EXPECT_TRUE(layer->isEditMode());
    EXPECT_EQ(layer->getLevel(), 3);
    ASSERT_NE(title(), nullptr);
    EXPECT_EQ(title()->getString(), "C1-3");
    EXPECT_EQ(title()->getColor(), (engine::Color3B{0, 0, 0}));
    EXPECT_EQ(title()->getLocalZOrder(), 1);
    EXPECT_EQ(hostCalls(), std::vector<std::string>{"loadAdFullPage"});

    engine::Node* menu = editorMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getLocalZOrder(), 1);
    EXPECT_EQ(menu->getPosition(), (engine::Vec2{240, 35}));
    EXPECT_EQ(itemNames(menu), (std::vector<std::string>{"back_btn.png", "level_reset.png", "level_copy.png",
                                                         "level_delete.png", "level_save_disabled.png", "help.png"}));
    EXPECT_EQ(layer->getLevelData().getDots().size(), 4u);
    EXPECT_EQ(layer->getLevelData().getLines().size(), 4u);

    // Any gesture on the grid wakes the save item, even one that changes nothing yet.
    elapse(0.4);
    tap(cell(6));
    EXPECT_TRUE(editorItem("level_save")->isEnabled());
}

TEST_F(MenuTest, ANewLevelOpensEmptyWithOnlyBackResetAndHelp) {
    writeFiveLevels();
    LevelEditorLayer* layer = openEditor(6);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(title()->getString(), "C1-6");
    EXPECT_TRUE(layer->getLevelData().getDots().empty());
    for (const char* name : {"level_copy", "level_delete", "level_save"})
        EXPECT_FALSE(editorItem(name)->isEnabled()) << name;
    for (const char* name : {"back_btn", "level_reset", "help"}) EXPECT_TRUE(editorItem(name)->isEnabled()) << name;
    elapse(0.4);
    tap(cell(100));
    EXPECT_NE(dotAt(100), nullptr);
    EXPECT_TRUE(editorItem("level_save")->isEnabled());
}

TEST_F(MenuTest, CopyEditsTheStoredLevelAsTheNextNewLevel) {
    writeFiveLevels();
    MyGame::pushScene("MainMenuLayer", 0, 0);
    openEditor(3);
    elapse(0.4);
    tap(cell(150));  // not saved, so not copied
    clearRecords();
    pressEditor("level_copy");
    EXPECT_EQ(effects(), std::vector<std::string>{"click.wav"});
    elapse(0.3);

    LevelEditorLayer* copy = editor();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getLevel(), 6);
    EXPECT_EQ(title()->getString(), "C1-6");
    EXPECT_EQ(dotAt(150), nullptr);
    EXPECT_EQ(copy->getLevelData().getDots().size(), 4u);
    ASSERT_EQ(copy->getLevelData().getLines().size(), 4u);
    EXPECT_EQ(copy->getLevelData().getLines()[2]->type, LINE_DOUBLE);
    for (const char* name : {"level_copy", "level_delete", "level_save"})
        EXPECT_FALSE(editorItem(name)->isEnabled()) << name;
    EXPECT_EQ(MyGame::getSceneStack().size(), 1u);

    // Saving appends it as level 6, the same figure as level 3.
    elapse(0.4);
    tap(cell(54));
    pressEditor("level_save");
    EXPECT_NE(editorDialogText().find("Level saved."), std::string::npos);
    EXPECT_EQ(LevelModel::getLevelCnt(1, true), 6);
    const LevelData saved = stored(6);
    const LevelData original = stored(3);
    ASSERT_EQ(saved.getLines().size(), original.getLines().size());
    for (size_t i = 0; i < saved.getLines().size(); ++i) {
        EXPECT_EQ(saved.getLines()[i]->type, original.getLines()[i]->type) << i;
        EXPECT_EQ(saved.getLines()[i]->dot1, original.getLines()[i]->dot1) << i;
        EXPECT_EQ(saved.getLines()[i]->dot2, original.getLines()[i]->dot2) << i;
    }
    EXPECT_EQ(saved.getSolution(), original.getSolution());
}

TEST_F(MenuTest, SaveStoresTheRenumberedLevelAndReportsTheCheck) {
    writeSeason(1, true, {corner(), corner()});
    openEditor(2);
    elapse(0.4);
    // Delete dot 1 (cell 32) with its line, add dot 3 at cell 140 and join it to dot 2.
    tap(cell(32));
    elapse(0.1);
    tap(cell(32));
    elapse(0.4);
    down(cell(80));
    move(cell(81));
    up(cell(140));
    clearRecords();
    pressEditor("level_save");

    EXPECT_EQ(effects(), std::vector<std::string>{"click.wav"});
    EXPECT_EQ(editorDialogText(), "Level saved.\n\nValidation is ok");
    const LevelData saved = stored(2);
    ASSERT_EQ(saved.getDots().size(), 3u);
    EXPECT_EQ(saved.findDotByPos(28)->idx, 0);
    EXPECT_EQ(saved.findDotByPos(80)->idx, 1);
    EXPECT_EQ(saved.findDotByPos(140)->idx, 2);
    ASSERT_EQ(saved.getLines().size(), 2u);
    EXPECT_EQ(saved.getLines()[0]->dot1, 0);
    EXPECT_EQ(saved.getLines()[0]->dot2, 1);
    EXPECT_EQ(saved.getLines()[1]->dot1, 1);
    EXPECT_EQ(saved.getLines()[1]->dot2, 2);
    // The canvas keeps its own numbers until the level is opened again; saving again is possible.
    EXPECT_EQ(dotAt(140)->idx, 3);
    EXPECT_EQ(editor()->getDotLabels().at(3)->getString(), "3");
    EXPECT_TRUE(editorItem("level_save")->isEnabled());
    EXPECT_EQ(stored(1).getDots().size(), 3u) << "the other level is kept";

    clearRecords();
    pressEditorDialog(FSAlertLayer::TAG_OK);
    EXPECT_EQ(editorDialog(), nullptr);
    EXPECT_EQ(effects(), std::vector<std::string>{"click.wav"});
}

TEST_F(MenuTest, ANewLevelThatBreaksARuleIsStoredAndBecomesCopyable) {
    writeSeason(1, true, {corner()});
    openEditor(2);
    elapse(0.4);
    tap(cell(28));
    tap(cell(30));
    elapse(0.4);
    tap(cell(28));  // dot 0 turns yellow, without a warp line
    elapse(0.4);
    pressEditor("level_save");

    EXPECT_EQ(editorDialogText(), "Level saved.\n\nThe yellow dot shoud have one or more yellow line\n");
    EXPECT_EQ(LevelModel::getLevelCnt(1, true), 2);
    EXPECT_EQ(stored(2).findDotByPos(28)->type, DOT_WARP);
    EXPECT_TRUE(editorItem("level_copy")->isEnabled());
    EXPECT_TRUE(editorItem("level_delete")->isEnabled());
}

TEST_F(MenuTest, AFailedSaveSaysSoAndChangesNothing) {
    writeSeason(1, true, {corner(), corner(), corner()});
    const std::string before = seasonText();
    openEditor(4);
    elapse(0.4);
    tap(cell(28));
    AtomicFile::failAtStepForTests(AtomicFile::Step::Rename);
    pressEditor("level_save");
    AtomicFile::failAtStepForTests(AtomicFile::Step::None);
    EXPECT_EQ(editorDialogText(), "Could not save the level.\n\nEvery dot should have one or more lines\n");
    EXPECT_EQ(seasonText(), before);
    EXPECT_FALSE(editorItem("level_copy")->isEnabled());
    EXPECT_FALSE(editorItem("level_delete")->isEnabled());
}

// A new level takes its number when it is saved: levels another editor (or window) added since
// this one opened are kept, and the title shows the number the level got.
TEST_F(MenuTest, ANewLevelIsAddedAfterTheLevelsStoredMeanwhile) {
    writeSeason(1, true, {corner(), corner(), corner()});
    openEditor(4);
    EXPECT_EQ(title()->getString(), "C1-4");
    LevelData other = stored(1);
    ASSERT_EQ(LevelModel::appendLevelData(1, true, other), 4);  // someone else's level 4
    elapse(0.4);
    tap(cell(28));
    elapse(0.4);
    tap(cell(80));
    pressEditor("level_save");
    EXPECT_EQ(editorDialogText().rfind("Level saved.", 0), 0u) << editorDialogText();
    EXPECT_EQ(LevelModel::getLevelCnt(1, true), 5);
    EXPECT_EQ(title()->getString(), "C1-5");
    EXPECT_EQ(stored(4).getDots().size(), 3u);
    EXPECT_NE(stored(5).findDotByPos(80), nullptr);
    // Saved again, it stays level 5.
    pressEditor("level_save");
    EXPECT_EQ(LevelModel::getLevelCnt(1, true), 5);
}

// A season at the limit takes no new level, and the player is told why.
TEST_F(MenuTest, AFullSeasonRefusesANewLevelAndSaysWhy) {
    writeSeason(1, true, {corner()});
    const std::vector<LevelData> levels(LevelModel::MAX_LEVEL_CNT, stored(1));
    int first = 0;
    int taken = 0;
    ASSERT_TRUE(LevelModel::appendLevelsToFile(LevelModel::getSeasonFileName(1, true), levels, first, taken));
    ASSERT_EQ(taken, LevelModel::MAX_LEVEL_CNT - 1);  // as many as there was room for
    const std::string before = seasonText();
    openEditor(LevelModel::MAX_LEVEL_CNT + 1);
    elapse(0.4);
    tap(cell(28));
    pressEditor("level_save");
    EXPECT_EQ(editorDialogText().rfind("This season holds 999 levels", 0), 0u) << editorDialogText();
    EXPECT_EQ(seasonText(), before);
}

TEST_F(MenuTest, SavingAnEmptyLevelDoesNothingAtAll) {
    writeSeason(1, true, {corner()});
    const std::string before = seasonText();
    openEditor(2);
    clearRecords();
    // The item is disabled on an empty canvas; the handler itself also refuses.
    editor()->onMenu_level_save(nullptr);
    EXPECT_TRUE(effects().empty());
    EXPECT_EQ(editorDialog(), nullptr);
    EXPECT_EQ(seasonText(), before);
}

TEST_F(MenuTest, ResetClearsTheCanvasOnlyAfterConfirmation) {
    writeFiveLevels();
    const std::string before = seasonText();
    openEditor(3);
    elapse(0.4);
    tap(cell(150));
    clearRecords();

    pressEditor("level_reset");
    EXPECT_NE(editorDialogText().find("Clear the whole canvas and start over?"), std::string::npos);
    pressEditorDialog(FSAlertLayer::TAG_CANCEL);
    EXPECT_EQ(effects(), (std::vector<std::string>{"click.wav", "click.wav"}));
    EXPECT_EQ(editor()->getLevelData().getDots().size(), 5u);

    pressEditor("level_reset");
    pressEditorDialog(FSAlertLayer::TAG_OK);
    EXPECT_EQ(editorDialog(), nullptr);
    EXPECT_TRUE(editor()->getLevelData().getDots().empty());
    EXPECT_TRUE(editor()->getDotLabels().empty());
    EXPECT_EQ(labelTexts(), std::vector<std::string>{"C1-3"});
    EXPECT_FALSE(editorItem("level_save")->isEnabled());
    EXPECT_EQ(seasonText(), before);
}

TEST_F(MenuTest, BackLeavesAtOnceWhenNothingWouldBeLost) {
    writeFiveLevels();
    struct Case {
        const char* name;
        bool edit;
        bool save;
    };
    for (const Case& c : {Case{"untouched", false, false}, Case{"edited and saved", true, true}}) {
        SCOPED_TRACE(c.name);
        MyGame::clearSceneStack();
        MyGame::pushScene("MainMenuLayer", 0, 0);
        openEditor(3);
        elapse(0.4);
        if (c.edit) {
            tap(cell(150));
            elapse(0.4);
        }
        if (c.save) {
            pressEditor("level_save");
            pressEditorDialog(FSAlertLayer::TAG_OK);
        }
        EXPECT_FALSE(editor()->hasUnsavedChanges());
        clearRecords();
        pressEditor("back_btn");
        EXPECT_EQ(effects(), std::vector<std::string>{"click.wav"});
        EXPECT_EQ(runningClass(), "MainMenuLayer");
        EXPECT_TRUE(MyGame::getSceneStack().empty());
    }
}

// Back, by the button or the back key, asks before unsaved changes are dropped; the back key on
// that question closes it, and only OK leaves (storing nothing).
TEST_F(MenuTest, BackWithUnsavedChangesAsksFirst) {
    writeFiveLevels();
    const std::string before = seasonText();
    MyGame::pushScene("MainMenuLayer", 0, 0);
    openEditor(3);
    elapse(0.4);
    tap(cell(150));
    elapse(0.4);
    ASSERT_TRUE(editor()->hasUnsavedChanges());

    pressEditor("back_btn");
    EXPECT_EQ(editorDialogText(), "Leave the editor?\nYour unsaved changes will be lost.");
    NativeGame::onBackKey();
    EXPECT_EQ(editorDialog(), nullptr);
    EXPECT_EQ(runningClass(), "LevelEditorLayer");

    NativeGame::onBackKey();
    ASSERT_NE(editorDialog(), nullptr) << "the back key asks as the button does";
    pressEditorDialog(FSAlertLayer::TAG_CANCEL);
    EXPECT_EQ(runningClass(), "LevelEditorLayer");
    EXPECT_EQ(editor()->getLevelData().getDots().size(), 5u) << "the edit is kept";

    NativeGame::onBackKey();
    pressEditorDialog(FSAlertLayer::TAG_OK);
    EXPECT_EQ(runningClass(), "MainMenuLayer");
    EXPECT_TRUE(MyGame::getSceneStack().empty());
    EXPECT_EQ(seasonText(), before);
}

// A copy is not stored until it is saved: leaving it unsaved asks too.
TEST_F(MenuTest, AnUnsavedCopyCountsAsAChange) {
    writeFiveLevels();
    openEditor(3, /*copyAsNew=*/true);
    EXPECT_TRUE(editor()->hasUnsavedChanges());
    openEditor(6);  // a new, empty level
    EXPECT_FALSE(editor()->hasUnsavedChanges());
}

TEST_F(MenuTest, DeleteTellsByToastAndReturnsPastThePlayScene) {
    writeFiveLevels();
    MyGame::pushScene("MainMenuLayer", 0, 0);
    MyGame::pushScene("PlayLayer", 1, 3);  // opened from the level's play scene
    openEditor(3);

    pressEditor("level_delete");
    EXPECT_NE(editorDialogText().find("Delete this level?"), std::string::npos);
    pressEditorDialog(FSAlertLayer::TAG_CANCEL);
    EXPECT_EQ(LevelModel::getLevelCnt(1, true), 5);

    pressEditor("level_delete");
    pressEditorDialog(FSAlertLayer::TAG_OK);
    EXPECT_EQ(editorDialogText(), "Level deleted.");
    NativeGame::onBackKey();  // waits for the toast: the return below must skip the play scene
    EXPECT_EQ(runningClass(), "LevelEditorLayer");
    EXPECT_EQ(LevelModel::getLevelCnt(1, true), 4);
    EXPECT_EQ(stored(3).getDots().size(), 3u) << "level 4 moved down";
    elapse(1.1);
    EXPECT_EQ(runningClass(), "LevelEditorLayer");
    EXPECT_EQ(editorDialog(), nullptr) << "the toast lasts one second";
    elapse(0.2);
    EXPECT_EQ(runningClass(), "MainMenuLayer");
    EXPECT_TRUE(MyGame::getSceneStack().empty());
}

TEST_F(MenuTest, AFailedDeletionIsToldAndTheEditorStillLeaves) {
    writeFiveLevels();
    MyGame::pushScene("MainMenuLayer", 0, 0);
    openEditor(3);
    std::filesystem::remove(customSeasonPath(1));
    pressEditor("level_delete");
    pressEditorDialog(FSAlertLayer::TAG_OK);
    EXPECT_EQ(editorDialogText(), "Could not delete the level.");
    elapse(1.3);
    EXPECT_EQ(runningClass(), "MainMenuLayer");
}

TEST_F(MenuTest, HelpOpensByItselfOnTheFirstVisitOnly) {
    writeFiveLevels();
    for (int visit = 1; visit <= 2; ++visit) {
        openEditor(3, false, /*showHelp=*/true);
        elapse(0.4);
        EXPECT_EQ(editorDialog(), nullptr) << visit;
        elapse(0.2);
        EXPECT_EQ(helpShown(), visit == 1) << visit;
        EXPECT_EQ(helpSeenCnt(), 1) << visit;
    }
    // The button shows it any time, and counts.
    pressEditor("help");
    EXPECT_TRUE(helpShown());
    EXPECT_EQ(helpSeenCnt(), 2);
}

TEST_F(MenuTest, PressingHelpOnTheFirstVisitCountsAsASeenHelp) {
    writeFiveLevels();
    openEditor(3, false, /*showHelp=*/true);
    pressEditor("help");
    EXPECT_TRUE(helpShown());
    pressEditorDialog(FSAlertLayer::TAG_OK);
    // The pressed help takes the place of the one that would have opened by itself.
    elapse(1.0);
    EXPECT_EQ(editorDialog(), nullptr);
    EXPECT_EQ(helpSeenCnt(), 1);

    openEditor(3, false, /*showHelp=*/true);
    elapse(1.0);
    EXPECT_EQ(editorDialog(), nullptr);
}
}  // namespace
