/*
 * Builds the row of labels and sprites that the play layer shows for its level, counts the failed
 * tries, and sells the hint and the solution for star points. The nodes are children of the layer;
 * the update methods rewrite the ones that build has made and do nothing for those it has not. The
 * failed count feeds both the stars a clear is worth and the tries left in master mode, so build
 * shows whatever count is set when it runs. Help goes from offerHelp to showHelpItem, either
 * directly or through a confirmation and payForHelp.
 */
#include "play/PlayHud.h"

#include <algorithm>

#include "app/FSAlertLayer.h"
#include "app/MyGame.h"
#include "daily/DailyProgress.h"
#include "engine/KeyValueStore.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/Utils.h"
#include "play/PlayLayer.h"
#include "play/PlayLayout.h"

using namespace PlayLayout;

namespace {

// What each help costs, the question before it is paid, and how it is remembered as paid.
struct tHelpOffer {
    int cost;
    const char* confirmKey;
    bool (*isPaid)(int season, int level);
    void (*markPaid)(int season, int level);
};

// Both records are made once and live as long as the program, so the reference stays valid. An
// item other than HINT gets the solution's record.
const tHelpOffer& offerOf(PlayHud::HelpItem item) {
    static const tHelpOffer hint{PlayHud::HINT_COST, "msg_confirm_use_hint", &MyGame::isUsedItemShowHint,
                                 &MyGame::setUsedItemShowHint};
    static const tHelpOffer solution{PlayHud::SOLUTION_COST, "msg_confirm_use_soluion",
                                     &MyGame::isUsedItemShowSolution, &MyGame::setUsedItemShowSolution};
    return item == PlayHud::HelpItem::HINT ? hint : solution;
}

}  // namespace

PlayHud::PlayHud(PlayLayer& layer) : mLayer(layer) {}

// Stops at the first node that cannot be made and returns false; nodes added before that stay in
// the layer. In a mode that is neither master nor normal the title row is all there is.
bool PlayHud::build() {
    clear();
    if (!addTitleRow()) return false;
    if (MyGame::isMasterMode()) return addMasterScores();
    if (MyGame::isNormalMode()) return addThreeStars();
    return true;
}

// Only forgets the nodes and takes none of them out of the layer. With the pointers null, the
// update methods return early until build has made new nodes.
void PlayHud::clear() {
    mHeldStarPointLabel = nullptr;
    mScoreLabel = nullptr;
    mHighScoreLabel = nullptr;
    mTriesLabel = nullptr;
    mThreeStars.clear();
}

std::string PlayHud::titleText() const {
    const LevelRef& ref = mLayer.getLevelRef();
    // A day's level is named by its number in the day and the day: "D3 2026-12-25".
    if (ref.isDaily()) return Utils::string_format("D%d ", ref.level) + ref.date.text();
    // Level 7 of season 2 reads "S2-7" when built in and "C2-7" when it is the player's own.
    return Utils::string_format("%s%d-%d", ref.isCustom() ? "C" : "S", ref.season, ref.level);
}

bool PlayHud::addTitleRow() {
    auto title = engine::Label::create(titleText(), MyGame::getFontName(), TITLE_FONT_SIZE);
    if (!title) return false;
    title->setColor(WHITE);
    title->setPosition(TITLE_X, HUD_Y);
    mLayer.addChild(title, Z_HUD);

    auto starIcon = engine::Sprite::create(MyGame::getSprFileName("star"));
    if (!starIcon) return false;
    starIcon->setPosition(STAR_ICON_X, HUD_Y);
    mLayer.addChild(starIcon, Z_HUD);

    auto held = engine::Label::create("0", MyGame::getFontName(), SCORE_FONT_SIZE);
    if (!held) return false;
    held->setColor(SCORE_YELLOW);
    // Anchored at its left edge, the number grows away from the star icon as it gains digits; the
    // vertical anchor stays as the label had it.
    held->setAnchorPoint({0.0f, held->getAnchorPoint().y});
    held->setPosition(starIcon->getPosition().x + starIcon->getContentSize().width * 0.5f + HELD_POINTS_GAP, HUD_Y);
    mHeldStarPointLabel = held.get();
    mLayer.addChild(held, Z_HUD);
    updateHeldStarPoint();
    return true;
}

// An anchorX of 1 puts the right edge at the point, so longer text grows to the left; 0 does the
// reverse. The returned pointer is borrowed from the layer, which holds the label.
engine::Label* PlayHud::addRightOrLeftLabel(const std::string& text, int fontSize, float anchorX,
                                            const engine::Vec2& at) {
    auto label = engine::Label::create(text, MyGame::getFontName(), fontSize);
    if (!label) return nullptr;
    label->setAnchorPoint({anchorX, 0.5f});
    label->setPosition(at);
    mLayer.addChild(label, Z_HUD);
    return label.get();
}

bool PlayHud::addMasterScores() {
    mHighScoreLabel = addRightOrLeftLabel("Hi-Score:", LOW_ROW_FONT_SIZE, 1.0f, {HUD_RIGHT_X, HUD_LOW_Y});
    if (mHighScoreLabel == nullptr) return false;
    mHighScoreLabel->setColor(SCORE_YELLOW);
    mScoreLabel = addRightOrLeftLabel("", SCORE_FONT_SIZE, 1.0f, {HUD_RIGHT_X, HUD_Y});
    if (mScoreLabel == nullptr) return false;
    mScoreLabel->setColor(SCORE_RED);
    // The stakes: how many resets are left before a lift off the path ends the game.
    mTriesLabel = addRightOrLeftLabel("", LOW_ROW_FONT_SIZE, 0.0f, {TRIES_X, HUD_LOW_Y});
    if (mTriesLabel == nullptr) return false;
    // Runs last because updateScores fills all three labels, the tries included, and skips a label
    // that is still null.
    updateScores();
    return true;
}

bool PlayHud::addThreeStars() {
    for (float x : THREE_STARS_X) {
        auto star = engine::Sprite::create(MyGame::getSprFileName("star"));
        if (!star) return false;
        star->setAnchorPoint({1.0f, 0.5f});
        star->setPosition(x, HUD_Y);
        mLayer.addChild(star, Z_HUD);
        // Kept in the order of THREE_STARS_X, since updateThreeStars colours them gold by index
        // from the first.
        mThreeStars.push_back(star);
    }
    updateThreeStars();
    return true;
}

void PlayHud::updateHeldStarPoint() {
    if (mHeldStarPointLabel == nullptr) return;
    mHeldStarPointLabel->setString(Utils::getCommaStr(MyGame::getHeldStarPoint()));
}

void PlayHud::updateScores() {
    if (!MyGame::isMasterMode() || mScoreLabel == nullptr || mHighScoreLabel == nullptr) return;
    mScoreLabel->setString("Score: " + Utils::getCommaStr(MyGame::getScore()));
    mHighScoreLabel->setString("Hi-Score: " + Utils::getCommaStr(MyGame::getHighScore()));
    updateTriesLeft();
}

// With a limit of 3, one failed try leaves 2; the floor of 0 is what switches updateTriesLeft to
// its last-try text.
int PlayHud::getTriesLeft() const { return std::max(0, MAX_FAILED_CNT - mFailedCnt); }

void PlayHud::updateTriesLeft() {
    if (!MyGame::isMasterMode() || mTriesLabel == nullptr) return;
    const int left = getTriesLeft();
    if (left > 0) {
        mTriesLabel->setString(Utils::fillNumber(MyGame::getResString("msg_master_tries_left", "Tries left: %d"), left));
        mTriesLabel->setColor(SCORE_YELLOW);
    } else {
        // No reset is left: a finger lifted where the stroke cannot go on loses the game.
        mTriesLabel->setString(MyGame::getResString("msg_master_last_try", "Last try!"));
        mTriesLabel->setColor(LAST_TRY_RED);
    }
}

void PlayHud::addGameOverScores() {
    // This run's score above the high score, over the game-over button.
    const struct {
        const char* key;
        const char* fallback;
        int value;
        float y;
        engine::Color3B color;
    } rows[] = {
        {"msg_game_over_score", "This run: %s", MyGame::getScore(), GAME_OVER_SCORE_Y, WHITE},
        {"msg_game_over_high_score", "High score: %s", MyGame::getHighScore(), GAME_OVER_HIGH_SCORE_Y, SCORE_YELLOW},
    };
    int tag = PlayLayer::TAG_OVERLAY_SCORE;
    for (const auto& row : rows) {
        auto label = engine::Label::create(
            Utils::fillText(MyGame::getResString(row.key, row.fallback), Utils::getCommaStr(row.value)),
            MyGame::getFontName(), GAME_OVER_FONT_SIZE);
        if (!label) continue;
        label->setColor(row.color);
        label->setPosition(GAME_OVER_SCORES_X, row.y);
        // The tag advances only when a label is added, so the tags in use run on from
        // TAG_OVERLAY_SCORE without a gap even if one label fails.
        mLayer.addChild(label, Z_OVERLAY, tag++);
    }
}

// Master mode starts from zero at each load. Otherwise a level not yet cleared takes the stored
// count, clamped so that a stray stored value cannot leave the range, and a cleared level starts
// at the limit, where incFailedCnt no longer changes it. The layer's level must be set first, as
// isClearedBefore asks for it.
void PlayHud::loadFailedCnt() {
    if (MyGame::isMasterMode()) {
        mFailedCnt = 0;
    } else if (!isClearedBefore()) {
        mFailedCnt = std::clamp(engine::KeyValueStore::current().getInt(FAILED_CNT_KEY, 0), 0, MAX_FAILED_CNT);
    } else {
        mFailedCnt = MAX_FAILED_CNT;
    }
}

// One key serves whatever level or mode is played: a save replaces the count that loadFailedCnt
// reads for the next uncleared level.
void PlayHud::saveFailedCnt() { engine::KeyValueStore::current().setInt(FAILED_CNT_KEY, mFailedCnt); }

// A reset with no stroke drawn costs nothing, and the count stops at MAX_FAILED_CNT. The new count
// is neither stored nor shown here; that takes saveFailedCnt and the update methods.
void PlayHud::incFailedCnt(bool strokeDrawn) {
    if (strokeDrawn && mFailedCnt <= MAX_FAILED_CNT - 1) ++mFailedCnt;
}

// With a limit of 3, clearing after 0, 1, 2 or 3 failed tries gives 3, 2, 1 and 1 stars: a first
// clear is worth at least one, a repeated one nothing.
int PlayHud::getThreeStarPoint() const {
    if (isClearedBefore()) return 0;
    return std::max(1, MAX_FAILED_CNT - mFailedCnt);
}

void PlayHud::updateThreeStars() {
    // For a level cleared before this is 0, so all the stars turn grey.
    const int gold = getThreeStarPoint();
    for (size_t i = 0; i < mThreeStars.size() && i < 3; ++i) {
        if (!mThreeStars[i]) break;
        mThreeStars[i]->setColor(static_cast<int>(i) < gold ? GOLD : GREY);
    }
}

// A day's level counts as cleared once it has stars stored for that date; other levels are
// measured against the highest cleared number, so 5 covers levels 1 to 5.
bool PlayHud::isClearedBefore() const {
    const LevelRef& ref = mLayer.getLevelRef();
    if (ref.isDaily()) return DailyProgress(engine::KeyValueStore::current()).stars(ref.date, ref.level) > 0;
    return MyGame::getLevelCleared() >= ref.level;
}

// The result is part of the key under which a help is remembered as paid, so offerHelp and
// payForHelp must both take it from here. Day number 20000 gives season -20000.
int PlayHud::helpSeason() const {
    const LevelRef& ref = mLayer.getLevelRef();
    // A day's levels count as a season of their own per day, below zero so that no day meets a
    // real season.
    return ref.isDaily() ? -static_cast<int>(ref.date.dayNumber()) : ref.season;
}

// True means the toast was shown and the caller must stop.
bool PlayHud::sayWhenNoSolution() {
    if (!mLayer.guideSolution().empty()) return false;
    // Nothing to guide along: nothing is asked for and no star point is spent.
    FSAlertLayer::showToast(MyGame::getResString("msg_no_solution_found", ""), &mLayer, NO_SOLUTION_TOAST_TIME,
                            20.0f, 0.5f);
    return true;
}

void PlayHud::showHelpItem(HelpItem item) {
    if (item == HelpItem::HINT) {
        mLayer.showHint();
    } else {
        mLayer.startShowSolution();
    }
}

void PlayHud::offerHelp(HelpItem item) {
    if (sayWhenNoSolution()) return;
    const tHelpOffer& offer = offerOf(item);
    const LevelRef& ref = mLayer.getLevelRef();
    // The player's own levels get help free, and a help already paid for on this level is shown
    // again without a question.
    if (ref.isCustom() || offer.isPaid(helpSeason(), ref.level)) {
        showHelpItem(item);
        return;
    }
    PlayLayer* layer = &mLayer;
    // The callbacks run after this method has returned, so the item is captured by value. The
    // confirming one also holds this object, which must still exist when the player answers.
    FSAlertLayer::showDlgConfirm(Utils::fillNumber(MyGame::getResString(offer.confirmKey, ""), offer.cost), layer,
                                 FSAlertLayer::Callback([this, item] { payForHelp(item); }),
                                 FSAlertLayer::Callback([layer] { layer->cbEmpty(); }));
}

void PlayHud::payForHelp(HelpItem item) {
    MyGame::playEffectForButton();
    const tHelpOffer& offer = offerOf(item);
    // When the points cannot be taken, nothing is marked or shown. The settings are saved only
    // after both the payment and the paid mark, so that one save covers the two.
    if (!MyGame::consumStarPoint(offer.cost)) return;
    offer.markPaid(helpSeason(), mLayer.getLevelRef().level);
    MyGame::saveSettings();
    updateHeldStarPoint();
    showHelpItem(item);
}
