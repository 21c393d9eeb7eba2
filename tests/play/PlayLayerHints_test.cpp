// Hints and guided solutions: their dialogs and costs, the labels that mark the start and the
// steps, and when playback stops.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "Levels.h"
#include "game/NativeGame.h"

namespace {

// Two lines that no single stroke can join.
const tLevelText UNSOLVABLE{{{0, DOT_NORMAL, 28}, {1, DOT_NORMAL, 30}, {2, DOT_NORMAL, 80}, {3, DOT_NORMAL, 82}},
                             {{LINE_NORMAL, 0, 1, STATUS_BOTH_WAYS}, {LINE_NORMAL, 2, 3, STATUS_BOTH_WAYS}},
                             {0, 1}};

// Drives a running play scene with scripted touches and button presses, then reads back its
// dialogs, labels and star points. SetUp writes the seasons first, so a test can pay or pre-mark a
// purchase, open a level and press a button. The label helpers search the direct children of the
// scene that is running at the time of the call, so a level must be open before they are used.
class HintsTest : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        // The triangle has three lines, and its stored solution closes the loop with four entries:
        // 0, 1, 2, 0. With {2, 1, 0} only two lines are drawn.
        tLevelText stale = levels::triangle();
        stale.solution = {2, 1, 0};  // one pass short: no longer fits
        // The tests pick levels by their place in this list: 1 and 3 are triangles, 2 has the
        // warp, 4 has no stored solution, 5 cannot be solved and 6 holds the stale one. A level
        // inserted in the middle would shift those numbers.
        writeSeason(1, false, {levels::triangle(), levels::twoWayWarp(), levels::triangle(), tLevelText{
            {{0, DOT_NORMAL, 28}, {1, DOT_NORMAL, 32}}, {{LINE_NORMAL, 0, 1, STATUS_BOTH_WAYS}}, {}},
            UNSOLVABLE, stale});
        writeSeason(1, true, {levels::triangle()});
    }
    // Finds the first direct child that is a label with exactly this text, or nullptr. The layer
    // owns the result, so look it up again after another open().
    static engine::Label* label(const std::string& text) {
        for (const auto& child : play()->getChildren())
            if (auto* l = dynamic_cast<engine::Label*>(child.get()); l && l->getString() == text) return l;
        return nullptr;
    }
    // The "H" label exists, hidden, from the time the level opens. Tests therefore ask whether it
    // is visible, not whether it is found.
    static engine::Label* hintLabel() { return label("H"); }
    static engine::Label* startLabel() { return label("S"); }
    // The step label is the black one of size 20.
    static engine::Label* stepLabel() {
        // The search goes by font size because the text of this label changes with the step
        // number.
        for (const auto& child : play()->getChildren())
            if (auto* l = dynamic_cast<engine::Label*>(child.get()); l && l->getFontSize() == 20.0f) return l;
        return nullptr;
    }
    // The number, place, visibility and colour must match together. A missing label gives false,
    // so a failed lookup shows up as a failed expectation.
    static bool stepShownOn(const std::string& number, int pos) {
        engine::Label* step = stepLabel();
        return step != nullptr && step->isVisible() && step->getString() == number && step->getPosition() == cell(pos) &&
               step->getColor() == engine::Color3B{0, 0, 0};
    }
    // A dot must exist at this position, because the lookup result is dereferenced at once.
    static engine::Sprite* dotSprite(int pos) { return play()->getLevelData().findDotByPos(pos)->sprite; }
    // Reads the raw bytes, so a comparison of two results notices a rewrite of the season that
    // changes nothing but its layout.
    std::string readSeasonFile() const {
        std::ifstream in(mRoot / "res" / "[level]rseason_1.xml", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

TEST_F(HintsTest, TheFirstHintCostsOneHundredAfterAConfirmationAndIsFreeAfterwards) {
    MyGame::setHeldStarPoint(150);
    open(MODE_NORMAL, 1, 1);
    pressBottom("hint");
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialogText(), "Spend 100 star points to see where to start?");
    EXPECT_FALSE(hintLabel()->isVisible());
    pressDialog(FSAlertLayer::TAG_OK);
    EXPECT_EQ(MyGame::getHeldStarPoint(), 50);
    // The default of -1 tells a missing key from a stored balance: the 50 points left must be in
    // the store, not just in memory.
    EXPECT_EQ(engine::KeyValueStore::current().getInt("gHeldStarPoint", -1), 50);
    EXPECT_NE(label("50"), nullptr);
    ASSERT_TRUE(hintLabel()->isVisible());
    EXPECT_EQ(hintLabel()->getPosition(), cell(28));
    // The dot and the label pulse to twice their size and back.
    wait(0.2);
    EXPECT_NEAR(dotSprite(28)->getScale(), 2.0f, 0.01f);
    EXPECT_NEAR(hintLabel()->getScale(), 2.0f, 0.01f);
    wait(0.2);
    EXPECT_NEAR(dotSprite(28)->getScale(), 1.0f, 0.01f);

    // Drops the sounds of the purchase, so that the list below holds nothing but those of the
    // second press.
    clearRecords();
    pressBottom("hint");
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(MyGame::getHeldStarPoint(), 50);
    EXPECT_TRUE(hintLabel()->isVisible());
    EXPECT_EQ(effects(), std::vector<std::string>{"click.wav"});
}

// The back key closes what lies on top before it leaves the level: the hint and solution
// purchases as their cancel button would, spending nothing; only then does it go back.
TEST_F(HintsTest, TheBackKeyClosesAPurchaseDialogBeforeItLeavesTheLevel) {
    for (const char* button : {"hint", "solution"}) {
        SCOPED_TRACE(button);
        // The loop runs twice in one fixture. Emptying the stack leaves the menu pushed below as
        // its single entry on both passes.
        MyGame::clearSceneStack();
        // 500 covers both prices, 100 and 300, so an unchanged balance cannot come from a lack of
        // points.
        MyGame::setHeldStarPoint(500);
        MyGame::pushScene("MainMenuLayer", 0, 0);
        open(MODE_NORMAL, 1, 3);
        pressBottom(button);
        ASSERT_NE(dialog(), nullptr);
        clearRecords();
        NativeGame::onBackKey();
        EXPECT_EQ(dialog(), nullptr);
        ASSERT_NE(play(), nullptr) << "still in the level";
        // The menu is still on the stack: the first back key was used up by the dialog and popped
        // nothing.
        EXPECT_EQ(MyGame::getSceneStack().size(), 1u);
        EXPECT_EQ(MyGame::getHeldStarPoint(), 500);
        EXPECT_FALSE(hintLabel()->isVisible());
        EXPECT_EQ(effects(), std::vector<std::string>{"click.wav"}) << "the cancel button's click";

        NativeGame::onBackKey();
        EXPECT_EQ(play(), nullptr);
        EXPECT_EQ(running<engine::Node>()->className(), "MainMenuLayer");
    }
}

TEST_F(HintsTest, TooFewStarPointsBuyNothing) {
    // One point below the price of 100; further down, 299 is one below 300. Both sit right at the
    // edge where a purchase starts to succeed.
    MyGame::setHeldStarPoint(99);
    open(MODE_NORMAL, 1, 1);
    pressBottom("hint");
    pressDialog(FSAlertLayer::TAG_OK);
    EXPECT_EQ(MyGame::getHeldStarPoint(), 99);
    EXPECT_FALSE(hintLabel()->isVisible());
    // A refused purchase must not mark the hint as bought, or the next press would show it for
    // free.
    EXPECT_FALSE(MyGame::isUsedItemShowHint(1, 1));

    MyGame::setHeldStarPoint(299);
    pressBottom("solution");
    EXPECT_EQ(dialogText(), "Spend 300 star points to be guided through the solution?");
    pressDialog(FSAlertLayer::TAG_OK);
    EXPECT_EQ(MyGame::getHeldStarPoint(), 299);
    EXPECT_FALSE(play()->isShowingSolution());

    // Cancel only clicks.
    clearRecords();
    pressBottom("hint");
    // The press on the hint button clicks too. Clearing again leaves the click of the cancel
    // button as the one sound to check.
    clearRecords();
    pressDialog(FSAlertLayer::TAG_CANCEL);
    EXPECT_EQ(effects(), std::vector<std::string>{"click.wav"});
    EXPECT_EQ(dialog(), nullptr);
}

TEST_F(HintsTest, PayingForTheSolutionGuidesTheStrokeAndMakesTheHintFree) {
    MyGame::setHeldStarPoint(500);
    PlayLayer* layer = open(MODE_NORMAL, 1, 1);
    pressBottom("solution");
    pressDialog(FSAlertLayer::TAG_OK);
    // 500 - 300 = 200. The purchase also shows "H" on the first dot, while the step number waits
    // until the stroke has started.
    EXPECT_EQ(MyGame::getHeldStarPoint(), 200);
    EXPECT_TRUE(layer->isShowingSolution());
    EXPECT_TRUE(hintLabel()->isVisible());
    EXPECT_FALSE(stepLabel()->isVisible());

    // Start on "H": "S" replaces it and step 1 marks the solution's second dot.
    tap(cell(28));
    EXPECT_TRUE(startLabel()->isVisible());
    EXPECT_FALSE(hintLabel()->isVisible());
    // Step n marks entry n of the solution, counted from 0 at the start. The solution 0, 1, 2, 0
    // lies on cells 28, 32, 80, 28, so "1" is on 32, "2" on 80 and "3" back on 28.
    EXPECT_TRUE(stepShownOn("1", 32));
    tap(cell(32));
    EXPECT_TRUE(stepShownOn("2", 80));
    // The last step returns to the start: the number stands there and "S" is hidden.
    tap(cell(80));
    EXPECT_TRUE(stepShownOn("3", 28));
    EXPECT_FALSE(startLabel()->isVisible());
    tap(cell(28));
    EXPECT_FALSE(layer->isShowingSolution());  // the clear ends playback
    EXPECT_FALSE(stepLabel()->isVisible());

    // The hint of this level is free now.
    open(MODE_NORMAL, 1, 1);
    pressBottom("hint");
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_TRUE(hintLabel()->isVisible());
    // The clear came without a failed attempt, so it paid three stars at three points. The hint
    // took nothing from 209.
    EXPECT_EQ(MyGame::getHeldStarPoint(), 200 + 9);  // the first clear paid its nine
}

TEST_F(HintsTest, PlaybackStopsOnAnotherStartOrADeviatingStepAndTheStrokeGoesOn) {
    // Marks the solution as already bought, so the button starts playback at once, without a
    // dialog.
    MyGame::setUsedItemShowSolution(1, 1);
    PlayLayer* layer = open(MODE_NORMAL, 1, 1);
    pressBottom("solution");
    ASSERT_TRUE(layer->isShowingSolution());
    tap(cell(32));  // not the "H" dot
    EXPECT_FALSE(layer->isShowingSolution());
    EXPECT_FALSE(stepLabel()->isVisible());

    // The stroke begun on 32 is still in the path after playback has stopped, and the solution
    // button refuses such a path. The reset empties it.
    pressBottom("level_reset");
    pressBottom("solution");
    ASSERT_TRUE(layer->isShowingSolution());
    tap(cell(28));
    tap(cell(80));  // the solution goes to 32 first
    EXPECT_FALSE(layer->isShowingSolution());
    EXPECT_FALSE(stepLabel()->isVisible());
    // Cells 28 and 80 hold dots 0 and 2. The deviating step is recorded like an ordinary one, so
    // leaving the guide does not cost the player the stroke.
    EXPECT_EQ(layer->getUserSolvs(), (std::vector<int>{0, 2}));
}

TEST_F(HintsTest, AfterAWarpTheStepMarksTheDotReachedFromThePartner) {
    MyGame::setUsedItemShowSolution(1, 2);
    PlayLayer* layer = open(MODE_NORMAL, 1, 2);
    pressBottom("solution");
    tap(cell(28));
    EXPECT_TRUE(stepShownOn("1", 30));
    tap(cell(30));  // on to the partner at 32
    EXPECT_TRUE(layer->isShowingSolution());
    // The jump from 30 to 32 uses up no step number: the mark goes from "1" on 30 to "2" on 34 and
    // does not stop on the partner.
    EXPECT_TRUE(stepShownOn("2", 34));
}

TEST_F(HintsTest, TheSolutionButtonWorksOnlyOnAnEmptyPathOrTheStoredOne) {
    // Enough for the purchase, so the missing dialog below is due to the path and not to the
    // balance.
    MyGame::setHeldStarPoint(1000);
    PlayLayer* layer = open(MODE_NORMAL, 1, 3);
    tap(cell(28));
    tap(cell(32));  // the beginning of the stored solution
    clearRecords();
    pressBottom("solution");
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(effects(), std::vector<std::string>{"click.wav"});
    EXPECT_FALSE(layer->isShowingSolution());
    // The same press that was refused asks for payment once the path is empty.
    pressBottom("level_reset");
    pressBottom("solution");
    EXPECT_NE(dialog(), nullptr);
}

TEST_F(HintsTest, AHintInTheMiddleOfAStrokeClearsItWithoutAFailedAttempt) {
    // With the hint already paid for, the press acts on the stroke directly, with no dialog in
    // between.
    MyGame::setUsedItemShowHint(1, 3);
    PlayLayer* layer = open(MODE_NORMAL, 1, 3);
    const int failed = layer->getFailedCnt();
    tap(cell(32));
    tap(cell(80));
    pressBottom("hint");
    EXPECT_TRUE(layer->getUserSolvs().empty());
    EXPECT_EQ(layer->getCurrDot(), nullptr);
    EXPECT_EQ(layer->getFailedCnt(), failed);
    // Erasing the path must also take back the passes counted on the lines. Otherwise the next
    // stroke would start on a board that is partly drawn.
    for (const tLineData* line : layer->getLevelData().getLines()) EXPECT_EQ(line->drawCnt, 0);

    // A reset during playback without a stroke costs nothing and ends playback.
    MyGame::setUsedItemShowSolution(1, 3);
    pressBottom("solution");
    ASSERT_TRUE(layer->isShowingSolution());
    clearRecords();
    pressBottom("level_reset");
    EXPECT_FALSE(layer->isShowingSolution());
    EXPECT_EQ(layer->getFailedCnt(), failed);
    // This reset has an effect, ending playback, so it clicks, although the empty path keeps it
    // from counting as a failure.
    EXPECT_EQ(effects(), std::vector<std::string>{"click.wav"});
}

TEST_F(HintsTest, WhenTheStoredSolutionDoesNotFitHintsFollowAStrokeTheSolverFinds) {
    for (int level : {4, 6}) {  // none stored; one pass short
        SCOPED_TRACE("level " + std::to_string(level));
        // Both passes start from a reset state and pay the full price: 400 - 300 = 100.
        MyGame::resetStateForTests();
        MyGame::setHeldStarPoint(400);
        // Taken before the level is opened, so a write during set-up would be noticed as well as
        // one at the clear.
        const std::string before = readSeasonFile();
        PlayLayer* layer = open(MODE_NORMAL, 1, level);
        const std::vector<int> guide = layer->guideSolution();
        ASSERT_FALSE(guide.empty());
        // Level 4 stores an empty solution and level 6 stores {2, 1, 0}. A guide equal to either
        // would mean that nothing was searched for.
        EXPECT_NE(guide, layer->getLevelData().getSolution());
        pressBottom("solution");
        pressDialog(FSAlertLayer::TAG_OK);
        EXPECT_EQ(MyGame::getHeldStarPoint(), 100);
        ASSERT_TRUE(layer->isShowingSolution());
        // The guide holds dot indices, while touches and labels work with cells, so its entries
        // are translated through the level data.
        const tDotData* first = layer->getLevelData().findDotByIdx(guide.front());
        EXPECT_EQ(hintLabel()->getPosition(), cell(first->pos));
        // Following the marked steps clears the level.
        std::vector<int> cells;
        for (int idx : guide) cells.push_back(layer->getLevelData().findDotByIdx(idx)->pos);
        down(cell(cells.front()));
        // Entry 0 is the touch down, so the steps start at 1. The mark is checked before the move,
        // because the move carries it on to the next dot.
        for (size_t i = 1; i < cells.size(); ++i) {
            EXPECT_TRUE(stepShownOn(std::to_string(i), cells[i]));
            move(cell(cells[i]));
        }
        // The level ends on the last move, while the finger is still down.
        EXPECT_TRUE(layer->isLevelEnded());
        up(cell(cells.back()));
        EXPECT_EQ(readSeasonFile(), before);  // the file keeps its solution
    }
}

TEST_F(HintsTest, ALevelWithoutAnySolutionSaysSoAndTakesNoPoints) {
    for (MyGameMode mode : {MODE_NORMAL, MODE_CUSTOM}) {
        SCOPED_TRACE(mode);
        MyGame::setHeldStarPoint(400);
        // Replaces the custom season from SetUp. The unsolvable level is number 1 there and number
        // 5 in the normal season.
        if (mode == MODE_CUSTOM) writeSeason(1, true, {UNSOLVABLE});
        PlayLayer* layer = open(mode, 1, mode == MODE_CUSTOM ? 1 : 5);
        for (const char* button : {"hint", "solution"}) {
            SCOPED_TRACE(button);
            if (mode == MODE_CUSTOM && std::string(button) == "hint") continue;  // no hint button there
            pressBottom(button);
            ASSERT_NE(dialog(), nullptr);
            EXPECT_EQ(dialogText(), "No solution was found for this level.\nNo star points were spent.");
            EXPECT_EQ(dialog()->getChildByTag(FSAlertLayer::TAG_MENU), nullptr);  // a toast, no question
            EXPECT_EQ(MyGame::getHeldStarPoint(), 400);
            EXPECT_FALSE(MyGame::isUsedItemShowHint(1, 5));
            EXPECT_FALSE(layer->isShowingSolution());
            EXPECT_FALSE(hintLabel()->isVisible());
            // Outlasts the toast, so the dialog found on the next pass belongs to the next button.
            wait(2.1);
            EXPECT_EQ(dialog(), nullptr);
        }
    }
}

TEST_F(HintsTest, CustomLevelsGuideForFree) {
    // With no points at all, playback can start only if custom mode charges nothing.
    MyGame::setHeldStarPoint(0);
    PlayLayer* layer = open(MODE_CUSTOM, 1, 1);
    EXPECT_EQ(item(bottomMenu(), "hint"), nullptr);
    pressBottom("solution");
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_TRUE(layer->isShowingSolution());
    EXPECT_TRUE(hintLabel()->isVisible());
    EXPECT_EQ(MyGame::getHeldStarPoint(), 0);
}

}  // namespace
