#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/SceneNames.h"
#include "editor/LevelEditorLayer.h"
#include "play/LevelRef.h"
#include "play/PlayBoard.h"
#include "play/PlayHud.h"
#include "play/SolutionPlayback.h"
#include "rules/StrokeRules.h"
#include "rules/StrokeState.h"

namespace engine {
class Action;
class Label;
class Menu;
class MenuItem;
class Scene;
class Sprite;
struct Touch;
}  // namespace engine

// The play scene's layer: one level (a built-in or custom season's, or a day's; LevelRef) in the
// current mode. Touches become one stroke
// through the stroke rules (StrokeRules decides every step; this layer adds the sprites, the
// animations, the sounds and the vibration); a complete stroke clears the level, and in master
// mode a stroke stuck after three resets loses the game. The bottom menu offers reset, hints and
// guided solutions for star points, sharing, and in custom mode editing, copying and deleting.
class PlayLayer : public LevelEditorLayer {
public:
    static constexpr int HINT_COST = PlayHud::HINT_COST;
    static constexpr int SOLUTION_COST = PlayHud::SOLUTION_COST;
    static constexpr int MAX_FAILED_CNT = PlayHud::MAX_FAILED_CNT;
    static constexpr const char* FAILED_CNT_KEY = PlayHud::FAILED_CNT_KEY;
    // A refused move: the tracking line shows in this colour for this long while the waiting dot
    // shakes sideways by this much.
    static constexpr engine::Color4F REFUSED_LINE_COLOR = PlayBoard::REFUSED_LINE_COLOR;
    static constexpr float REFUSAL_FLASH_TIME = PlayBoard::REFUSAL_FLASH_TIME;
    static constexpr float REFUSAL_SHAKE = PlayBoard::REFUSAL_SHAKE;

    // Tags of the overlay shown when the level ends.
    static constexpr int TAG_OVERLAY_BG = 900;
    static constexpr int TAG_OVERLAY_PICTURE = 901;
    static constexpr int TAG_OVERLAY_MENU = 902;
    // The game-over overlay's two score lines: this run's and the high score.
    static constexpr int TAG_OVERLAY_SCORE = 903;
    static constexpr int TAG_OVERLAY_HIGH_SCORE = 904;

    PlayLayer();
    ~PlayLayer() override;

    // The play scene of a level in the current mode. The scene is returned in every case; it is
    // empty when the layer could not be set up.
    static std::shared_ptr<engine::Scene> scene(int season, int level);
    static std::shared_ptr<engine::Scene> scene(const LevelRef& ref);
    // A season's level as the current mode plays it: a custom season's in custom mode, else a
    // built-in one's.
    static LevelRef refInCurrentMode(int season, int level);

    std::string className() const override { return SceneNames::PLAY; }

    // Clears the stroke and gives every line back the state it was loaded with.
    void resetLevel() override;
    using LevelEditorLayer::initLevel;
    // Builds the scene for a level; false when a picture or label cannot be made.
    virtual bool initLevel(int season, int level);
    bool initLevel(const LevelRef& ref);
    // One step of the stroke for a move (ended false) or the end (ended true) of the touch.
    virtual void onTouchMovesOrEnded(const engine::Touch& touch, bool ended) { mBoard.touchMovesOrEnded(touch, ended); }
    // The dots the finger passed since the touch's previous location (StrokeTracer), each given
    // to onTouchMovesOrEnded as a move that stopped on it, before the touch itself.
    void reachDotsOnTheWay(const engine::Touch& touch) { mBoard.reachDotsOnTheWay(touch); }

    bool onTouchBegan(const engine::Touch& touch) override { return mBoard.touchBegan(touch); }
    void onTouchMoved(const engine::Touch& touch) override { mBoard.touchMoved(touch); }
    void onTouchEnded(const engine::Touch& touch) override { mBoard.touchEnded(touch); }
    void onTouchCancelled(const engine::Touch& touch) override;

    // Draws only the level's lines and the tracking line: no grid in play.
    void onDraw(const engine::Mat4& transform, uint32_t) override { mBoard.draw(transform); }

    // Hit tests of the stroke.
    tDotData* getSelectedFirstDot(const engine::Vec2& point) const { return mBoard.getSelectedFirstDot(point); }
    tDotData* getSelectedNextDot(const engine::Vec2& point) const { return mBoard.getSelectedNextDot(point); }
    // Applies the line rules to a move; on success the pass is counted and the line returned.
    tLineData* getDrawingLine(int fromIdx, int toIdx) { return mBoard.getDrawingLine(fromIdx, toIdx); }
    // The pulse, click and vibration of a reached dot.
    void doEffectOnTouchDot(tDotData* dot) { mBoard.doEffectOnTouchDot(dot); }

    // Set-up and displays.
    std::shared_ptr<engine::Menu> createBottomMenu(int level);
    void updateHeldStarPoint() { mHud.updateHeldStarPoint(); }
    void updateScores() { mHud.updateScores(); }
    // Master mode: the resets left before a lift off the path loses (0 on the last try).
    int getTriesLeft() const { return mHud.getTriesLeft(); }
    void updateTriesLeft() { mHud.updateTriesLeft(); }
    void addGameOverScores() { mHud.addGameOverScores(); }
    void showHintLabel(tDotData* dot);
    void showInitDotLabel(tDotData* dot);

    // Outcome and scoring.
    void doLevelClear();
    void doGameOver();
    void loadFailedCnt() { mHud.loadFailedCnt(); }
    void saveFailedCnt() { mHud.saveFailedCnt(); }
    void incFailedCnt() { mHud.incFailedCnt(mBoard.stroke().isDrawing()); }
    void clearFailedCnt() { mHud.clearFailedCnt(); }
    int getThreeStarPoint() const { return mHud.getThreeStarPoint(); }
    void updateThreeStars() { mHud.updateThreeStars(); }
    void reqSaveNewSolution();
    void cbSaveNewSolution();

    // Hints and guided solutions. They follow the stored solution when it clears the level, else
    // a stroke the solver finds (the file stays as it is); with neither, the buttons say so.
    static constexpr float NO_SOLUTION_TOAST_TIME = PlayHud::NO_SOLUTION_TOAST_TIME;
    const std::vector<int>& guideSolution();
    // Shows the toast and returns true when there is no solution to follow.
    bool sayWhenNoSolution() { return mHud.sayWhenNoSolution(); }
    void startSolvabilityCheck();
    // The two helps that star points buy: the start dot, and the solution played along.
    using HelpItem = PlayHud::HelpItem;
    // Shows the help when it is free (a custom level, or paid for on this level before), else asks
    // whether to pay its cost; with no solution to follow, only says so.
    void offerHelp(HelpItem item) { mHud.offerHelp(item); }
    // The confirmed payment: the cost is taken, the help is remembered as paid and shown. Nothing
    // happens when fewer star points are held.
    void payForHelp(HelpItem item) { mHud.payForHelp(item); }
    void cbUseHintItem() { payForHelp(HelpItem::HINT); }
    void cbUseSolutionItem() { payForHelp(HelpItem::SOLUTION); }
    void showHint();
    void startShowSolution();
    void showNextSolution();
    void stopShowSolution();

    // Leaving the level.
    void cbLevelDelete();
    void cbAfterDeleted(float elapsed);

    // Menu handlers, named after their pictures.
    void onMenu_back_btn(engine::MenuItem* sender);
    void onMenu_level_reset(engine::MenuItem* sender);
    void onMenu_share_btn(engine::MenuItem* sender);
    void onMenu_solution(engine::MenuItem* sender);
    void onMenu_hint(engine::MenuItem* sender);
    void onMenu_level_edit(engine::MenuItem* sender);
    void onMenu_level_copy(engine::MenuItem* sender);
    void onMenu_level_delete(engine::MenuItem* sender);
    void onMenu_clear_retry(engine::MenuItem* sender);
    void onMenu_clear_next(engine::MenuItem* sender);
    void onMenu_game_over(engine::MenuItem* sender);

    // Read access for tests and tools.
    const LevelRef& getLevelRef() const { return mRef; }
    const tDotData* getCurrDot() const { return mBoard.stroke().current(); }
    const std::vector<int>& getUserSolvs() const { return mBoard.stroke().path(); }
    int getFailedCnt() const { return mHud.getFailedCnt(); }
    int getLevelCnt() const { return mLevelCnt; }
    bool isShowingSolution() const { return mPlayback.isShowing(); }
    bool isLevelEnded() const { return mIsLevelEnded; }
    bool isRefusalShown() const { return mBoard.isRefusalShown(); }
    const engine::Sprite* getTouchMarker() const { return mBoard.getTouchMarker(); }

private:
    // The board draws the stroke with the layer's tracking line and follows the guided solution.
    friend class PlayBoard;

    // The steps of initLevel: the level and its counts taken, the scene's pieces added in their
    // drawing order, then the board loaded.
    void takeLevel(const LevelRef& ref);
    bool addBackground();
    bool addBottomMenu();
    bool addDotLabels();
    void loadBoard();
    // The played level onto the canvas: from its season through the store, or from the day's file.
    void loadPlayedLevel();
    // A day's level cleared with this many stars (0 when it was cleared before): the day's record.
    void recordDailyClear(int stars);
    bool isClearAllLevel() const;
    void showLabelOn(engine::Label* shown, engine::Label* hidden, const tDotData* dot);
    void removeOverlay();
    // Adds the level-end overlay's menu with its entrance animation.
    void addOverlayMenu(const std::vector<std::string>& names, float spacing, const engine::Vec2& at);

    LevelRef mRef;

    // The level was cleared or lost: the board takes no stroke until the retry button reopens it.
    bool mIsLevelEnded = false;

    int mLevelCnt = 0;
    engine::Label* mHintLabel = nullptr;
    engine::Label* mInitDotLabel = nullptr;
    engine::Label* mSolutionStepLabel = nullptr;
    engine::MenuItem* mResetItem = nullptr;
    engine::MenuItem* mShareItem = nullptr;
    engine::MenuItem* mSolutionItem = nullptr;
    engine::MenuItem* mHintItem = nullptr;

    PlayBoard mBoard{*this, mLevelData};
    PlayHud mHud{*this};
    SolutionPlayback mPlayback;
};
