#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Vec2.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

class PlayLayer;
struct LevelRef;

// The play scene's heads-up display and what star points buy: the title, the held star points,
// the three stars of normal mode or the scores and tries left of master mode, the failed count
// the stars come from, and the offers of a hint or a guided solution. Its nodes are children of
// the play layer, which it is made for and does not outlive.
class PlayHud {
public:
    static constexpr int HINT_COST = 100;
    static constexpr int SOLUTION_COST = 300;
    static constexpr int MAX_FAILED_CNT = 3;
    static constexpr const char* FAILED_CNT_KEY = "mFailedCnt";
    static constexpr float NO_SOLUTION_TOAST_TIME = 2.0f;

    // The two helps that star points buy: the start dot, and the solution played along.
    enum class HelpItem { HINT, SOLUTION };

    explicit PlayHud(PlayLayer& layer);

    // Adds the title row (and in master mode the bottom row) to the layer; false when a picture or
    // label cannot be made.
    bool build();
    void clear();

    void updateHeldStarPoint();
    void updateScores();
    // Master mode: the resets left before a lift off the path loses (0 on the last try).
    int getTriesLeft() const;
    void updateTriesLeft();
    // The game-over overlay's score lines.
    void addGameOverScores();

    // The failed attempts of this level, kept in the settings until it is cleared.
    void loadFailedCnt();
    void saveFailedCnt();
    // One more failed attempt, when a stroke was being drawn.
    void incFailedCnt(bool strokeDrawn);
    void clearFailedCnt() { mFailedCnt = 0; }
    int getFailedCnt() const { return mFailedCnt; }
    // The stars a clear earns now: 0 when the level counts as cleared already.
    int getThreeStarPoint() const;
    void updateThreeStars();

    // Whether this level counts as cleared already (then a clear earns nothing): by the built-in
    // progress, or for a day's level by that day's record.
    bool isClearedBefore() const;

    // Shows the toast and returns true when there is no solution to follow.
    bool sayWhenNoSolution();
    // Shows the help when it is free (a custom level, or paid for on this level before), else asks
    // whether to pay its cost; with no solution to follow, only says so.
    void offerHelp(HelpItem item);
    // The confirmed payment: the cost is taken, the help is remembered as paid and shown. Nothing
    // happens when fewer star points are held.
    void payForHelp(HelpItem item);

private:
    // The season under which the paid helps of this level are remembered.
    int helpSeason() const;
    void showHelpItem(HelpItem item);
    std::string titleText() const;
    bool addTitleRow();
    bool addMasterScores();
    // A label of the HUD, anchored at its left (anchorX 0) or right (anchorX 1) end.
    engine::Label* addRightOrLeftLabel(const std::string& text, int fontSize, float anchorX, const engine::Vec2& at);
    bool addThreeStars();

    PlayLayer& mLayer;
    int mFailedCnt = 0;
    engine::Label* mHeldStarPointLabel = nullptr;
    engine::Label* mScoreLabel = nullptr;
    engine::Label* mHighScoreLabel = nullptr;
    engine::Label* mTriesLabel = nullptr;
    std::vector<std::shared_ptr<engine::Sprite>> mThreeStars;
};
