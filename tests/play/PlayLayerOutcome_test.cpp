// What a finished or failed attempt is worth: the clear overlay, star points, failed counts, the
// master score, the progress, retry and next, and the new-solution offer in custom mode.

#include <gtest/gtest.h>

#include "Levels.h"
#include "engine/ImageMenuItem.h"
#include "level/LevelModel.h"

namespace {

// Cells of the triangle's corners. Returning to 28 draws the third line, and the path equals the
// stored solution 0, 1, 2, 0.
const std::vector<int> TRIANGLE_STROKE{28, 32, 80, 28};
// Draws the same three lines from another corner. It clears the level too, but as the path 1, 2,
// 0, 1, which differs from the stored one.
const std::vector<int> OTHER_TRIANGLE_STROKE{32, 80, 28, 32};

// Plays triangle levels to their end, or resets them on the way, and compares what the game then
// holds in memory, in the key-value store and in the calls to the host. Progress is set before a
// level is opened, because it decides which stars can still be won; scores and balances are often
// set afterwards, so that the change made by one clear can be read off directly.
class OutcomeTest : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        // The season lengths matter: level 10 ends the first season, level 2 the third and level 3
        // the custom one. Tests on last levels rely on these numbers.
        writeSeason(1, false, levels::repeat(levels::triangle(), 10));
        writeSeason(2, false, levels::repeat(levels::triangle(), 3));
        writeSeason(3, false, levels::repeat(levels::triangle(), 2));
        writeSeason(1, true, levels::repeat(levels::triangle(), 3));
    }
    // Resets made while a stroke is in progress.
    static void failTimes(int count) {
        // The tap begins a stroke first, since a reset on an empty path is ignored and would not
        // be counted.
        for (int i = 0; i < count; ++i) {
            tap(cell(28));
            pressBottom("level_reset");
        }
    }
    // Gives nullptr when no overlay is open, which is also how tests see that retry has removed
    // it.
    static engine::Node* overlay(int tag) { return play()->getChildByTag(tag); }
    // Collects the tints of the three stars that can be won, from left to right. The icon beside
    // the star points uses the same picture, so the anchor at the right edge is what tells them
    // apart.
    static std::vector<engine::Color3B> starTints() {
        std::vector<engine::Color3B> tints;
        for (const auto& child : play()->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child.get());
            if (sprite && sprite->getPictureName() == "star.png" && sprite->getAnchorPoint().x == 1.0f)
                tints.push_back(sprite->getColor());
        }
        return tints;
    }
    // Gold marks a star that can still be won, grey one that is lost or no longer on offer.
    static constexpr engine::Color3B GOLD{255, 220, 0};
    static constexpr engine::Color3B GREY{77, 77, 77};
};

TEST_F(OutcomeTest, AFirstClearPaysStarPointsByFailedAttemptsAndSavesTheProgress) {
    for (int resets : {0, 1, 2, 3}) {
        SCOPED_TRACE(resets);
        MyGame::resetStateForTests();
        // With three levels cleared, level 4 is the next one: its clear pays and moves the
        // progress on.
        MyGame::setLevelCleared(3);
        // The count is kept in the store across levels, so it must be zero before open() reads it.
        engine::KeyValueStore::current().setInt("mFailedCnt", 0);
        PlayLayer* layer = open(MODE_NORMAL, 1, 4);
        failTimes(resets);
        // One star is lost per reset, but the last one stays: 0, 1, 2 and 3 resets leave 3, 2, 1
        // and 1 gold stars. At three points a star the clear pays 9, 6, 3 and 3.
        const int gold = std::max(1, 3 - resets);
        // Read after the resets and before the clear, so this checks that the display follows the
        // failures while the level is being played.
        const auto tints = starTints();
        ASSERT_EQ(tints.size(), 3u);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(tints[i], i < gold ? GOLD : GREY) << i;
        clearRecords();
        MyGame::setHeldStarPoint(100);

        stroke(TRIANGLE_STROKE);
        EXPECT_EQ(MyGame::getHeldStarPoint(), 100 + 3 * gold);
        EXPECT_EQ(MyGame::getLevelCleared(), 4);
        // The clear wipes the count in the layer and in the store, so the next level starts with
        // three stars again.
        EXPECT_EQ(layer->getFailedCnt(), 0);
        EXPECT_EQ(storedFailedCnt(), 0);
        EXPECT_EQ(engine::KeyValueStore::current().getInt("gHeldStarPoint", -1), 100 + 3 * gold);
        EXPECT_EQ(engine::KeyValueStore::current().getInt("gLevelCleared", -1), 4);
        ASSERT_FALSE(effects().empty());
        EXPECT_EQ(effects().back(), "clear.mp3");
        const auto calls = hostCalls();
        // Guards the index below: with fewer than two calls, size() - 2 would wrap around.
        ASSERT_GE(calls.size(), 2u);
        EXPECT_EQ(calls[calls.size() - 2], "submitClearedLevelCount");
        EXPECT_EQ(calls.back(), "submitMastersRecords");
    }
}

TEST_F(OutcomeTest, TheClearOverlayHasItsPlacesPicturesAndButtons) {
    // Level 2 is the next one to clear, so sharing is still locked when it opens and is unlocked
    // by the stroke below.
    MyGame::setLevelCleared(1);
    PlayLayer* layer = open(MODE_NORMAL, 1, 2);
    EXPECT_EQ(item(bottomMenu(), "share_btn")->getCurrentPictureName(), "share_btn_disabled.png");
    stroke(TRIANGLE_STROKE);
    auto* background = dynamic_cast<engine::Sprite*>(overlay(PlayLayer::TAG_OVERLAY_BG));
    auto* picture = dynamic_cast<engine::Sprite*>(overlay(PlayLayer::TAG_OVERLAY_PICTURE));
    engine::Node* menu = overlay(PlayLayer::TAG_OVERLAY_MENU);
    ASSERT_NE(background, nullptr);
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(background->getPictureName(), "black_bg.png");
    EXPECT_EQ(background->getOpacity(), 200);
    EXPECT_EQ(background->getPosition(), (engine::Vec2{240, 525}));
    EXPECT_EQ(picture->getPictureName(), "level_clear.png");
    EXPECT_EQ(picture->getPosition(), (engine::Vec2{240, 430}));
    EXPECT_EQ(menu->getPosition(), (engine::Vec2{240, 340}));
    EXPECT_EQ(itemNames(menu), (std::vector<std::string>{"clear_retry.png", "share_btn.png", "clear_next.png"}));
    for (engine::Node* node : {static_cast<engine::Node*>(background), static_cast<engine::Node*>(picture), menu})
        EXPECT_EQ(node->getLocalZOrder(), 10);

    // The picture turns once; the menu appears after 0.6 s, overshoots and settles.
    EXPECT_EQ(menu->getScale(), 0.0f);
    // The waits add up: the menu has scale 0 at 0.6 s, 1.2 at 0.9 s and 1 at 1.5 s. Tests that
    // press an overlay button therefore wait 1.5 s first.
    wait(0.6);
    EXPECT_NEAR(picture->getRotation(), 360.0f, 0.01f);
    EXPECT_NEAR(menu->getScale(), 0.0f, 0.01f);
    wait(0.3);
    EXPECT_NEAR(menu->getScale(), 1.2f, 0.01f);
    wait(0.6);
    EXPECT_NEAR(menu->getScale(), 1.0f, 0.01f);

    // The stroke is over, the path kept; reset is off and share on; the board takes no new stroke.
    EXPECT_EQ(layer->getCurrDot(), nullptr);
    // Three lines give four entries, because the start is counted again when the loop closes.
    EXPECT_EQ(layer->getUserSolvs().size(), 4u);
    EXPECT_TRUE(layer->isTracking());
    EXPECT_EQ(item(bottomMenu(), "level_reset")->getCurrentPictureName(), "level_reset_disabled.png");
    EXPECT_EQ(item(bottomMenu(), "share_btn")->getCurrentPictureName(), "share_btn.png");
    tap(cell(32));
    EXPECT_EQ(layer->getCurrDot(), nullptr);
    EXPECT_EQ(layer->getUserSolvs().size(), 4u);
}

TEST_F(OutcomeTest, AClearedLevelPaysNothingAndResetsWithoutAStrokeDoNothing) {
    MyGame::setLevelCleared(5);
    MyGame::setHeldStarPoint(40);
    PlayLayer* layer = open(MODE_NORMAL, 1, 2);
    for (const auto& tint : starTints()) EXPECT_EQ(tint, GREY);
    EXPECT_EQ(layer->getFailedCnt(), 3);  // a cleared level counts as fully failed

    pressBottom("level_reset");  // idle: no sound, no count
    EXPECT_TRUE(effects().empty());
    // The three failures assumed for a cleared level stay in the layer. Neither opening it nor the
    // idle reset has stored a count.
    EXPECT_EQ(storedFailedCnt(), -1);

    stroke(TRIANGLE_STROKE);
    EXPECT_EQ(MyGame::getHeldStarPoint(), 40);
    EXPECT_EQ(MyGame::getLevelCleared(), 5);
}

TEST_F(OutcomeTest, TheFailedCountIsSharedByAllLevels) {
    // Levels 4 and 6 both lie beyond the progress, so the stored count is used and not the fixed
    // three of a cleared level.
    MyGame::setLevelCleared(3);
    open(MODE_NORMAL, 1, 4);
    failTimes(2);
    EXPECT_EQ(storedFailedCnt(), 2);
    PlayLayer* next = open(MODE_NORMAL, 1, 6);
    EXPECT_EQ(next->getFailedCnt(), 2);
    // Two failures carried over from level 4 leave 3 - 2 = 1 gold star, before anything has been
    // drawn here.
    EXPECT_EQ(starTints(), (std::vector<engine::Color3B>{GOLD, GREY, GREY}));

    // A reset in master mode is written to the key as well.
    open(MODE_MASTER, 1, 1);
    failTimes(1);
    // Master mode counts from 0 when it opens, so its single reset stores 1 over the 2 left by
    // normal mode.
    EXPECT_EQ(storedFailedCnt(), 1);
    EXPECT_EQ(open(MODE_NORMAL, 1, 7)->getFailedCnt(), 1);
}

TEST_F(OutcomeTest, MasterModeScoresEachLevelByItsResetsAndOffersOnlyTheNextLevel) {
    MyGame::setHighScore(30);
    for (int resets : {0, 1, 2, 3}) {
        PlayLayer* layer = open(MODE_MASTER, 1, 1);
        // The earlier passes have stored failures, yet a master level starts from zero whenever it
        // is opened.
        EXPECT_EQ(layer->getFailedCnt(), 0);
        MyGame::setScore(10);
        MyGame::setHeldStarPoint(0);
        failTimes(resets);
        stroke(TRIANGLE_STROKE);
        // A clear adds 13 less one per reset: 23 without a reset and 20 after three. Both stay
        // below the high score of 30, which must not move.
        EXPECT_EQ(MyGame::getScore(), 10 + 13 - resets) << resets;
        EXPECT_EQ(MyGame::getHighScore(), 30) << resets;  // not passed yet
        EXPECT_EQ(MyGame::getHeldStarPoint(), 0);
        EXPECT_EQ(itemNames(overlay(PlayLayer::TAG_OVERLAY_MENU)), std::vector<std::string>{"clear_next.png"});
    }
    open(MODE_MASTER, 1, 2);
    MyGame::setScore(25);
    stroke(TRIANGLE_STROKE);
    // 25 + 13 = 38 passes the high score of 30, so the new value is taken over and saved.
    EXPECT_EQ(MyGame::getHighScore(), 38);
    EXPECT_EQ(engine::KeyValueStore::current().getInt("gHighScore", -1), 38);

    // The reset item stays on, but with no stroke it does nothing; the next button, still at scale
    // 0 under it, does not take the touch either.
    auto* reset = item(bottomMenu(), "level_reset");
    EXPECT_EQ(reset->getCurrentPictureName(), "level_reset.png");
    clearRecords();
    press(reset);
    EXPECT_TRUE(effects().empty());
    EXPECT_EQ(play()->getFailedCnt(), 0);
}

TEST_F(OutcomeTest, CustomLevelsPayAgainstTheNormalSeasonsProgress) {
    MyGame::setLevelCleared(5);
    MyGame::setHeldStarPoint(0);
    // Longer than the season from SetUp, so that there is a level 7 beyond the five cleared normal
    // levels. Level 2 lies within them and pays nothing.
    writeSeason(1, true, levels::repeat(levels::triangle(), 8));
    open(MODE_CUSTOM, 1, 2);
    stroke(TRIANGLE_STROKE);
    EXPECT_EQ(MyGame::getHeldStarPoint(), 0);
    // Makes sure that level 7 opens with three stars, so the clear pays the full 3 * 3 = 9.
    engine::KeyValueStore::current().setInt("mFailedCnt", 0);
    open(MODE_CUSTOM, 1, 7);
    stroke(TRIANGLE_STROKE);
    EXPECT_EQ(MyGame::getHeldStarPoint(), 9);
    EXPECT_EQ(MyGame::getLevelCleared(), 5);  // custom clears are no progress
    EXPECT_EQ(itemNames(overlay(PlayLayer::TAG_OVERLAY_MENU)),
              (std::vector<std::string>{"clear_retry.png", "share_btn.png", "clear_next.png"}));
}

TEST_F(OutcomeTest, TheLastLevelOfASeasonOpensTheNextSeason) {
    open(MODE_NORMAL, 1, 10);
    stroke(TRIANGLE_STROKE);
    EXPECT_EQ(MyGame::getSeasonCleared(), 1);
    // The level count belongs to the season in progress, so it starts again at 0 when the season
    // count goes up.
    EXPECT_EQ(MyGame::getLevelCleared(), 0);
    wait(1.5);
    press(item(overlay(PlayLayer::TAG_OVERLAY_MENU), "clear_next"));
    EXPECT_TRUE(runner().isInTransition());
    // Lets the transition finish; play() then finds the layer of the new scene.
    wait(0.3);
    ASSERT_NE(play(), nullptr);
    EXPECT_EQ(play()->getSeason(), 2);
    EXPECT_EQ(play()->getLevel(), 1);
    // Replaying a level of the finished season changes nothing.
    open(MODE_NORMAL, 1, 3);
    stroke(TRIANGLE_STROKE);
    EXPECT_EQ(MyGame::getSeasonCleared(), 1);
    EXPECT_EQ(MyGame::getLevelCleared(), 0);
}

TEST_F(OutcomeTest, TheLastLevelOfTheThirdSeasonClearsAll) {
    MyGame::setSeasonCleared(2);
    MyGame::setLevelCleared(1);
    open(MODE_NORMAL, 3, 2);
    stroke(TRIANGLE_STROKE);
    ASSERT_FALSE(effects().empty());
    EXPECT_EQ(effects().back(), "clear_all.mp3");
    auto* picture = dynamic_cast<engine::Sprite*>(overlay(PlayLayer::TAG_OVERLAY_PICTURE));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getPictureName(), "level_clear_all.png");
    engine::Node* menu = overlay(PlayLayer::TAG_OVERLAY_MENU);
    EXPECT_EQ(itemNames(menu), (std::vector<std::string>{"clear_retry.png", "share_btn.png"}));
    EXPECT_EQ(menu->getPosition(), (engine::Vec2{240, 245}));
    // No season follows the third, so the season count stays at 2 and the level count at 2 instead
    // of starting over.
    EXPECT_EQ(MyGame::getSeasonCleared(), 2);
    EXPECT_EQ(MyGame::getLevelCleared(), 2);

    // In master mode the clear-all menu is empty.
    open(MODE_MASTER, 3, 2);
    stroke(TRIANGLE_STROKE);
    EXPECT_TRUE(itemNames(overlay(PlayLayer::TAG_OVERLAY_MENU)).empty());
}

TEST_F(OutcomeTest, RetryStartsAfreshOnTheSameScene) {
    MyGame::setLevelCleared(3);
    PlayLayer* layer = open(MODE_NORMAL, 1, 4);
    stroke(TRIANGLE_STROKE);
    wait(1.5);
    clearRecords();
    press(item(overlay(PlayLayer::TAG_OVERLAY_MENU), "clear_retry"));
    // The layer is the same object, so retry resets it in place and the pointer stays valid for
    // the checks below.
    EXPECT_EQ(play(), layer);
    for (int tag : {PlayLayer::TAG_OVERLAY_BG, PlayLayer::TAG_OVERLAY_PICTURE, PlayLayer::TAG_OVERLAY_MENU})
        EXPECT_EQ(overlay(tag), nullptr) << tag;
    EXPECT_TRUE(layer->getUserSolvs().empty());
    EXPECT_FALSE(layer->isTracking());
    for (const tLineData* line : layer->getLevelData().getLines()) EXPECT_EQ(line->drawCnt, 0);
    EXPECT_EQ(item(bottomMenu(), "level_reset")->getCurrentPictureName(), "level_reset.png");
    for (const auto& tint : starTints()) EXPECT_EQ(tint, GREY);  // cleared now: nothing to win
    EXPECT_EQ(effects(), std::vector<std::string>{"click.wav"});
    EXPECT_TRUE(hostCalls().empty());  // no advertisement on retry
    // A full stroke ends the level a second time, which needs both cleared line counts and a board
    // that accepts touches again.
    stroke(OTHER_TRIANGLE_STROKE);
    EXPECT_NE(overlay(PlayLayer::TAG_OVERLAY_PICTURE), nullptr);
}

TEST_F(OutcomeTest, AHintOrSolutionAfterAClearDoesNotReopenTheLevelUnderTheOverlay) {
    // Master mode: the hint clears the board under the overlay, but no second clear can be drawn
    // there, so the level is scored once.
    PlayLayer* layer = open(MODE_MASTER, 1, 1);
    stroke(TRIANGLE_STROKE);
    // The score starts at 0, so one clear without resets gives 13. A second scored clear would
    // show up as a higher total below.
    ASSERT_EQ(MyGame::getScore(), 13);
    wait(1.5);
    MyGame::setUsedItemShowHint(1, 1);  // paid before: no dialog
    pressBottom("hint");
    EXPECT_TRUE(layer->isLevelEnded());
    stroke(TRIANGLE_STROKE);
    // The hint has emptied the path. It is still empty after a full stroke, so none of those
    // touches was accepted.
    EXPECT_TRUE(layer->getUserSolvs().empty());
    EXPECT_EQ(MyGame::getScore(), 13);
    EXPECT_EQ(engine::KeyValueStore::current().getInt("gHighScore", -1), 13);

    // Normal mode, the solution after a clear: nothing is drawn under the overlay either, and
    // retry opens the board again.
    layer = open(MODE_NORMAL, 1, 1);
    stroke(TRIANGLE_STROKE);
    wait(1.5);
    MyGame::setUsedItemShowSolution(1, 1);
    pressBottom("solution");
    stroke(TRIANGLE_STROKE);
    EXPECT_TRUE(layer->getUserSolvs().empty());
    EXPECT_NE(overlay(PlayLayer::TAG_OVERLAY_MENU), nullptr);
    press(item(overlay(PlayLayer::TAG_OVERLAY_MENU), "clear_retry"));
    EXPECT_FALSE(layer->isLevelEnded());
    stroke(TRIANGLE_STROKE);
    EXPECT_EQ(layer->getUserSolvs().size(), 4u);
}

TEST_F(OutcomeTest, NextOpensTheFollowingLevelAndShowsTheAdvertisementAfterEveryFifth) {
    struct Case {
        MyGameMode mode;
        int season, level;
        // Whether pressing next must call for the full-page advertisement.
        bool ad;
    };
    for (const Case c : {Case{MODE_NORMAL, 1, 4, false}, Case{MODE_NORMAL, 1, 5, true}, Case{MODE_MASTER, 1, 5, true},
                         Case{MODE_CUSTOM, 1, 2, false}}) {
        open(c.mode, c.season, c.level);
        stroke(TRIANGLE_STROKE);
        wait(1.5);
        // Drops the host calls made by opening and clearing the level, so the list below starts at
        // the press.
        mHostLines.clear();
        press(item(overlay(PlayLayer::TAG_OVERLAY_MENU), "clear_next"));
        // Copied before the wait, so the advertisement must come from the press itself.
        const auto calls = hostCalls();
        EXPECT_EQ(std::find(calls.begin(), calls.end(), "showAdFullPage") != calls.end(), c.ad) << c.level;
        wait(0.3);
        ASSERT_NE(play(), nullptr);
        EXPECT_EQ(play()->getLevel(), c.level + 1);
        EXPECT_TRUE(MyGame::getSceneStack().empty());  // next does not push
    }
    // The last custom level leads into the editor on a new level.
    open(MODE_CUSTOM, 1, 3);
    stroke(TRIANGLE_STROKE);
    wait(1.5);
    press(item(overlay(PlayLayer::TAG_OVERLAY_MENU), "clear_next"));
    wait(0.3);
    // Level 3 is the last stored one, so next leads to number 4, which has no dots yet.
    auto* editor = running<LevelEditorLayer>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->className(), "LevelEditorLayer");
    EXPECT_EQ(editor->getLevel(), 4);
    EXPECT_TRUE(editor->getLevelData().getDots().empty());
}

TEST_F(OutcomeTest, ACustomClearWithANewPathOffersToStoreIt) {
    // The stored solution: no question.
    open(MODE_CUSTOM, 1, 2);
    stroke(TRIANGLE_STROKE);
    EXPECT_EQ(dialog(), nullptr);

    // Another path: confirm, and the level as loaded is stored with the new solution.
    PlayLayer* layer = open(MODE_CUSTOM, 1, 2);
    stroke(OTHER_TRIANGLE_STROKE);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialogText(), MyGame::getResString("msg_confirm_save_new_solution", "?"));
    pressDialog(FSAlertLayer::TAG_OK);
    // Cells 32, 80, 28, 32 are dots 1, 2, 0, 1. The solution is stored as indices, not as cells.
    const std::vector<int> newSolution{1, 2, 0, 1};
    EXPECT_EQ(layer->getLevelData().getSolution(), newSolution);
    LevelData stored;
    // Loads the level again from its file: the check above would also pass if the solution had
    // changed in memory alone.
    ASSERT_TRUE(LevelModel::loadLevelData(1, 2, true, stored));
    EXPECT_EQ(stored.getSolution(), newSolution);
    ASSERT_EQ(stored.getLines().size(), 3u);
    // The stroke has passed over this line, yet it is saved with its loaded status, so the state
    // of play does not leak into the file.
    EXPECT_EQ(stored.getLines()[0]->status, STATUS_BOTH_WAYS);
    ASSERT_NE(dialog(), nullptr);  // the toast
    EXPECT_EQ(dialogText(), MyGame::getResString("msg_level_solution_updated", "?"));
    wait(2.1);
    EXPECT_EQ(dialog(), nullptr);

    // Cancel only clicks.
    open(MODE_CUSTOM, 1, 3);
    stroke(OTHER_TRIANGLE_STROKE);
    clearRecords();
    pressDialog(FSAlertLayer::TAG_CANCEL);
    EXPECT_EQ(effects(), std::vector<std::string>{"click.wav"});
    LevelData untouched;
    ASSERT_TRUE(LevelModel::loadLevelData(1, 3, true, untouched));
    EXPECT_EQ(untouched.getSolution(), (std::vector<int>{0, 1, 2, 0}));

    // A failed save says so, and the level in memory keeps the new path.
    layer = open(MODE_CUSTOM, 1, 3);
    stroke(OTHER_TRIANGLE_STROKE);
    // The dialog is already open when the season file disappears, so it is the save after OK that
    // fails.
    std::filesystem::remove(customSeasonPath(1));
    pressDialog(FSAlertLayer::TAG_OK);
    EXPECT_EQ(dialogText(), MyGame::getResString("msg_level_solution_updated", "?") + "(Error)");
    EXPECT_EQ(layer->getLevelData().getSolution(), newSolution);
}

TEST_F(OutcomeTest, APartialStrokeIsNeverOfferedAsTheSolution) {
    open(MODE_CUSTOM, 1, 2);
    // Draws one of the three lines. In custom mode too, a path that is neither empty nor the
    // stored solution makes the button click and do nothing more.
    stroke({32, 80});
    clearRecords();
    pressBottom("solution");
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(effects(), std::vector<std::string>{"click.wav"});
    EXPECT_FALSE(play()->isShowingSolution());
}

}  // namespace
