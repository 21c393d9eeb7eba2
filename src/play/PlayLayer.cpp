#include "app/SceneNames.h"
#include "play/PlayLayer.h"

#include <algorithm>

#include "app/MyGame.h"
#include "engine/Call.h"
#include "engine/Delay.h"
#include "engine/FileSystem.h"
#include "engine/ImageMenuItem.h"
#include "engine/KeyValueStore.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/RotateBy.h"
#include "engine/ScaleTo.h"
#include "engine/Scene.h"
#include "engine/SceneRunner.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"
#include "daily/DailyGenerator.h"
#include "daily/DailyProgress.h"
#include "daily/DailySeasonFile.h"
#include "level/LevelModel.h"
#include "level/LevelShareText.h"
#include "app/FSAlertLayer.h"
#include "play/HelpManager.h"
#include "play/PlayLayout.h"
#include "engine/Utils.h"

using namespace PlayLayout;

namespace {

const char* const AFTER_DELETED_TIMER = "cbAfterDeleted";
const char* const SOLVABILITY_TIMER = "cbSolvability";

engine::Color3B labelColorOn(int dotType) {
    switch (dotType) {
        case DOT_WARP: return {0, 0, 255};
        case DOT_TRIGGER_DIR:
        case DOT_TRIGGER_PATH: return {255, 255, 255};
        default: return {255, 0, 0};
    }
}

}  // namespace

PlayLayer::PlayLayer() = default;

PlayLayer::~PlayLayer() {
    resetLevel();
    mLevelData.removeAllChildren(this);
    mLevelData.clearAll();
    mBoard.stroke().clear();
}

std::shared_ptr<engine::Scene> PlayLayer::scene(int season, int level) { return scene(refInCurrentMode(season, level)); }

std::shared_ptr<engine::Scene> PlayLayer::scene(const LevelRef& ref) {
    auto scene = engine::Scene::create();
    auto layer = std::make_shared<PlayLayer>();
    if (layer->initLevel(ref)) scene->addChild(layer);
    return scene;
}

LevelRef PlayLayer::refInCurrentMode(int season, int level) {
    return MyGame::isCustomMode() ? LevelRef::custom(season, level) : LevelRef::builtIn(season, level);
}

namespace {
std::string dailySeasonPath(const LevelRef& ref) {
    return DailySeasonFile::pathFor(engine::FileSystem::current().getWritablePath(), ref.date, ref.kinds);
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Set-up and displays

bool PlayLayer::initLevel(int season, int level) { return initLevel(refInCurrentMode(season, level)); }

bool PlayLayer::initLevel(const LevelRef& ref) {
    // The banner shows whatever became of the set-up.
    struct BannerOnReturn {
        ~BannerOnReturn() { MyGame::showAdBanner(); }
    } banner;

    takeLevel(ref);
    if (!addBackground() || !addBottomMenu() || !mHud.build() || !addDotLabels() || !mBoard.addTouchMarker()) return false;
    // The guides explain the first built-in levels; a day's levels have none.
    if (MyGame::isNormalMode() && !mRef.isDaily() && HelpManager::isNeedHelp(mSeason, mLevel)) {
        HelpManager::showHelp(this, mSeason, mLevel);
    }
    loadBoard();
    if (mLevel % 5 == 0) MyGame::loadAdFullPage();
    return true;
}

void PlayLayer::takeLevel(const LevelRef& ref) {
    setTouchEnabled(true);
    mIsEditMode = false;
    mRef = ref;
    mSeason = ref.season;
    mLevel = ref.level;
    mLevelCnt = ref.isDaily() ? LevelModel::getLevelCntOfFile(dailySeasonPath(ref))
                              : LevelModel::getLevelCnt(ref.season, ref.isCustom());
    mPlayback.stop();
    mHud.clear();
    loadFailedCnt();
}

bool PlayLayer::addBackground() {
    auto background = engine::Sprite::create(MyGame::getSprFileName("game_bg01"));
    if (!background) return false;
    background->setPosition(MyGame::getCenterPt());
    addChild(background, Z_BACKGROUND);
    return true;
}

bool PlayLayer::addBottomMenu() {
    auto menu = createBottomMenu(mLevel);
    if (!menu) return false;
    addChild(menu, Z_HUD, TAG_BOTTOM_MENU);
    return true;
}

bool PlayLayer::addDotLabels() {
    auto hint = engine::Label::create("H", MyGame::getFontName(), DOT_LETTER_FONT_SIZE);
    auto init = engine::Label::create("S", MyGame::getFontName(), DOT_LETTER_FONT_SIZE);
    auto step = engine::Label::create("1", MyGame::getFontName(), STEP_FONT_SIZE);
    if (!hint || !init || !step) return false;
    mHintLabel = hint.get();
    mInitDotLabel = init.get();
    mSolutionStepLabel = step.get();
    mPlayback.setLabels(mSolutionStepLabel, mInitDotLabel);
    addChild(hint, Z_DOT_LABEL);
    addChild(init, Z_DOT_LABEL);
    addChild(step, Z_DOT_LABEL);
    return true;
}

void PlayLayer::loadBoard() {
    resetLevel();
    // A level that cannot be read leaves an empty board; the scene itself still works.
    loadPlayedLevel();
    mOrgLevelData = mLevelData;
    startSolvabilityCheck();
}

void PlayLayer::loadPlayedLevel() {
    if (!mRef.isDaily()) {
        loadLevelData(nullptr);
        return;
    }
    LevelData stored;
    if (LevelModel::loadLevelDataFromFile(dailySeasonPath(mRef), mLevel, stored)) loadLevelData(&stored);
}

std::shared_ptr<engine::Menu> PlayLayer::createBottomMenu(int level) {
    auto back = MyGame::makeMenuItem(this, "back_btn", &PlayLayer::onMenu_back_btn, 0);
    auto reset = MyGame::makeMenuItem(this, "level_reset", &PlayLayer::onMenu_level_reset, 0);
    auto solution = MyGame::makeMenuItem(this, "solution", &PlayLayer::onMenu_solution, 0);
    if (!back || !reset || !solution) return nullptr;

    std::vector<std::shared_ptr<engine::MenuItem>> row{back, reset};
    float spacing = BOTTOM_MENU_SPACING;
    if (mRef.isCustom()) {
        auto edit = MyGame::makeMenuItem(this, "level_edit", &PlayLayer::onMenu_level_edit, 0);
        auto copy = MyGame::makeMenuItem(this, "level_copy", &PlayLayer::onMenu_level_copy, 0);
        auto remove = MyGame::makeMenuItem(this, "level_delete", &PlayLayer::onMenu_level_delete, 0);
        if (!edit || !copy || !remove) return nullptr;
        // Only a level that is stored in its season can be deleted.
        remove->setEnabled(mLevelCnt >= level);
        row.insert(row.end(), {solution, edit, copy, remove});
        spacing = BOTTOM_MENU_SPACING_CUSTOM;
    } else {
        auto share = MyGame::makeMenuItem(this, "share_btn", &PlayLayer::onMenu_share_btn, 0);
        auto hint = MyGame::makeMenuItem(this, "hint", &PlayLayer::onMenu_hint, 0);
        if (!share || !hint) return nullptr;
        if (MyGame::isMasterMode()) {
            share->setEnabled(false);
        } else if (mRef.isDaily()) {
            // The day's result is shared, so there is something to share once one level is cleared.
            share->setEnabled(DailyProgress(engine::KeyValueStore::current()).clearedCount(mRef.date) > 0);
        } else {
            // A level of the season being worked on that is not cleared yet cannot be shared.
            const bool notClearedYet =
                mSeason == MyGame::getSeasonCleared() + 1 && MyGame::getLevelCleared() < level;
            share->setEnabled(!notClearedYet);
        }
        mShareItem = share.get();
        mHintItem = hint.get();
        row.insert(row.end(), {share, solution, hint});
    }
    mResetItem = reset.get();
    mSolutionItem = solution.get();

    auto menu = engine::Menu::create(row);
    if (!menu) return nullptr;
    menu->layOutInRow(spacing);
    menu->setPosition(BOTTOM_MENU_AT);
    return menu;
}

void PlayLayer::showLabelOn(engine::Label* shown, engine::Label* hidden, const tDotData* dot) {
    if (dot == nullptr || shown == nullptr) return;
    shown->setColor(labelColorOn(dot->type));
    shown->setPosition(getDotPointByPos(dot->pos));
    shown->setVisible(true);
    if (hidden != nullptr) hidden->setVisible(false);
}

void PlayLayer::showHintLabel(tDotData* dot) { showLabelOn(mHintLabel, mInitDotLabel, dot); }

void PlayLayer::showInitDotLabel(tDotData* dot) { showLabelOn(mInitDotLabel, mHintLabel, dot); }

// A cancelled touch leaves the stroke as it is.
void PlayLayer::onTouchCancelled(const engine::Touch&) {}

// The board of an ended level stays closed: a hint or a solution pressed under the clear overlay
// clears the stroke, but only the retry button opens the board again (else the level could be
// cleared, and scored, once more under the overlay).
void PlayLayer::resetLevel() {
    mBoard.reset();
    if (mHintLabel != nullptr) mHintLabel->setVisible(false);
    if (mInitDotLabel != nullptr) mInitDotLabel->setVisible(false);
    if (mSolutionStepLabel != nullptr) mSolutionStepLabel->setVisible(false);
    stopShowSolution();
    if (mOrgLevelData.getDots().empty()) return;
    StrokeRules::restoreLines(mLevelData, mOrgLevelData);
    // Flipped arrows and swapped marks come back as loaded.
    for (tLineData* line : mLevelData.getLines()) updateLineStatus(line);
}

// ---------------------------------------------------------------------------------------------
// Outcome and scoring

bool PlayLayer::isClearAllLevel() const { return !mRef.isDaily() && mSeason >= 3 && mLevel >= mLevelCnt; }

void PlayLayer::recordDailyClear(int stars) {
    if (stars <= 0) return;
    // The store writes the day's key under its lock and atomically, as every settings change.
    DailyProgress(engine::KeyValueStore::current()).recordClear(mRef.date, mLevel, stars);
}

void PlayLayer::doLevelClear() {
    const bool clearAll = isClearAllLevel();
    if (clearAll) {
        MyGame::playEffectForClearAll();
    } else {
        MyGame::playEffectForClear();
    }
    mBoard.stop();
    mIsLevelEnded = true;
    removeOverlay();

    if (MyGame::isMasterMode()) {
        MyGame::calcScore(mLevel, getFailedCnt());
        updateScores();
    } else {
        if (mResetItem != nullptr) mResetItem->setEnabled(false);
        if (MyGame::isNormalMode() && mShareItem != nullptr) mShareItem->setEnabled(true);
        reqSaveNewSolution();
        // Counted before the failed count and the progress below change.
        const int stars = getThreeStarPoint();
        MyGame::setHeldStarPoint(MyGame::getHeldStarPoint() + 3 * stars);
        updateHeldStarPoint();
        if (mRef.isDaily()) recordDailyClear(stars);
    }

    if (auto background = engine::Sprite::create(MyGame::getSprFileName("black_bg"))) {
        background->setOpacity(CLEAR_BACKGROUND_OPACITY);
        background->setPosition(CLEAR_BACKGROUND_AT);
        addChild(background, Z_OVERLAY, TAG_OVERLAY_BG);
        if (auto picture = engine::Sprite::create(MyGame::getSprFileName(clearAll ? "level_clear_all" : "level_clear"))) {
            picture->setPosition(CLEAR_PICTURE_AT);
            addChild(picture, Z_OVERLAY, TAG_OVERLAY_PICTURE);
            picture->runAction(engine::RotateBy::create(0.6f, 360.0f));

            std::vector<std::string> names;
            if (!MyGame::isMasterMode()) names = {"clear_retry", "share_btn"};
            // A day's last level has no next one.
            if (!clearAll && !(mRef.isDaily() && mLevel >= mLevelCnt)) names.push_back("clear_next");
            addOverlayMenu(names, CLEAR_MENU_SPACING, {CLEAR_MENU_X, clearAll ? CLEAR_ALL_MENU_Y : CLEAR_MENU_Y});
            if (auto* menu = dynamic_cast<engine::Menu*>(getChildByTag(TAG_OVERLAY_MENU))) {
                // Its buttons cannot be pressed before they are seen.
                menu->setScale(0.0f);
                menu->setEnabled(false);
                menu->runAction(engine::Sequence::create({engine::Delay::create(0.6f),
                                                          engine::Call::create([menu] { menu->setEnabled(true); }),
                                                          engine::ScaleTo::create(0.3f, 1.2f),
                                                          engine::ScaleTo::create(0.6f, 1.0f)}));
            }
        }
    }

    clearFailedCnt();
    saveFailedCnt();
    stopShowSolution();

    if (MyGame::isNormalMode() && !mRef.isDaily() && mSeason == MyGame::getSeasonCleared() + 1) {
        if (!clearAll && mLevel == mLevelCnt) {
            MyGame::setSeasonCleared(mSeason);
            MyGame::setLevelCleared(0);
        } else if (mLevel > MyGame::getLevelCleared()) {
            MyGame::setLevelCleared(mLevel);
        }
    }

    MyGame::saveSettings();
    MyGame::submitClearedLevelCount();
    MyGame::submitMastersRecords();
}

void PlayLayer::removeOverlay() {
    removeChildByTag(TAG_OVERLAY_SCORE, true);
    removeChildByTag(TAG_OVERLAY_HIGH_SCORE, true);
    removeChildByTag(TAG_OVERLAY_BG, true);
    removeChildByTag(TAG_OVERLAY_PICTURE, true);
    removeChildByTag(TAG_OVERLAY_MENU, true);
}

void PlayLayer::addOverlayMenu(const std::vector<std::string>& names, float spacing, const engine::Vec2& at) {
    std::vector<std::shared_ptr<engine::MenuItem>> items;
    for (const std::string& name : names) {
        std::shared_ptr<engine::ImageMenuItem> item;
        if (name == "clear_retry") item = MyGame::makeMenuItem(this, name, &PlayLayer::onMenu_clear_retry, 0);
        if (name == "share_btn") item = MyGame::makeMenuItem(this, name, &PlayLayer::onMenu_share_btn, 0);
        if (name == "clear_next") item = MyGame::makeMenuItem(this, name, &PlayLayer::onMenu_clear_next, 0);
        if (name == "game_over") item = MyGame::makeMenuItem(this, name, &PlayLayer::onMenu_game_over, 0);
        if (item) items.push_back(item);
    }
    auto menu = engine::Menu::create(items);
    if (!menu) return;
    menu->layOutInRow(spacing);
    menu->setPosition(at);
    addChild(menu, Z_OVERLAY, TAG_OVERLAY_MENU);
}

void PlayLayer::doGameOver() {
    MyGame::playEffectForGameOver();
    mBoard.stop();
    mIsLevelEnded = true;
    removeOverlay();
    // The bottom menu lies under the opaque overlay now: a lost game is left only by its button.
    if (auto* bottom = dynamic_cast<engine::Menu*>(getChildByTag(TAG_BOTTOM_MENU))) bottom->setEnabled(false);
    // The lost level scores too.
    MyGame::calcScore(mLevel, getFailedCnt());
    updateScores();

    if (auto background = engine::Sprite::create(MyGame::getSprFileName("black_bg"))) {
        background->setPosition(GAME_OVER_BACKGROUND_AT);
        addChild(background, Z_OVERLAY, TAG_OVERLAY_BG);
        addOverlayMenu({"game_over"}, GAME_OVER_MENU_SPACING, MyGame::getCenterPt());
        if (auto* menu = getChildByTag(TAG_OVERLAY_MENU)) {
            menu->runAction(engine::Sequence::create(
                {engine::ScaleTo::create(0.3f, 1.2f), engine::ScaleTo::create(0.3f, 1.0f)}));
        }
        addGameOverScores();
    }
    MyGame::saveSettings();
}

void PlayLayer::onMenu_level_reset(engine::MenuItem*) {
    if (!mBoard.stroke().isDrawing() && !mPlayback.isShowing()) return;
    MyGame::playEffectForButton();
    incFailedCnt();
    saveFailedCnt();
    updateThreeStars();
    updateTriesLeft();
    resetLevel();
}

void PlayLayer::onMenu_clear_retry(engine::MenuItem*) {
    MyGame::playEffectForButton();
    removeOverlay();
    mIsLevelEnded = false;
    updateThreeStars();
    resetLevel();
    if (mResetItem != nullptr) mResetItem->setEnabled(true);
}

void PlayLayer::onMenu_clear_next(engine::MenuItem*) {
    MyGame::playEffectForButton();
    const int next = mLevel + 1;
    std::shared_ptr<engine::Scene> scene;
    if (next > mLevelCnt && mRef.isDaily()) {
        // Past the day's last level (which shows no next button): back to the day's page.
        MyGame::popScene(false);
        return;
    }
    if (next > mLevelCnt) {
        scene = mRef.isCustom() ? LevelEditorLayer::scene(mSeason, next, false)
                                : PlayLayer::scene(LevelRef::builtIn(mSeason + 1, 1));
    } else {
        scene = PlayLayer::scene(mRef.withLevel(next));
    }
    engine::SceneRunner::current().replaceSceneWithFade(scene, SCENE_FADE);
    if (mLevel % 5 == 0) MyGame::showAdFullPage();
}

void PlayLayer::onMenu_game_over(engine::MenuItem* sender) { onMenu_back_btn(sender); }

// A stroke counts as a new solution only when it is complete: a partial stroke would store a
// solution that does not solve the level.
void PlayLayer::reqSaveNewSolution() {
    if (!mRef.isCustom() || mBoard.stroke().path().empty()) return;
    if (!StrokeRules::isComplete(mLevelData, static_cast<int>(mBoard.stroke().path().size()))) return;
    if (mBoard.stroke().path() == mLevelData.getSolution()) return;
    FSAlertLayer::showDlgConfirm(MyGame::getResString("msg_confirm_save_new_solution", ""), this,
                                 &PlayLayer::cbSaveNewSolution, &PlayLayer::cbEmpty);
}

void PlayLayer::cbSaveNewSolution() {
    if (!mRef.isCustom() || mBoard.stroke().path().empty()) return;
    if (!StrokeRules::isComplete(mLevelData, static_cast<int>(mBoard.stroke().path().size()))) return;
    mLevelData.getSolution() = mBoard.stroke().path();
    mOrgLevelData.getSolution() = mBoard.stroke().path();
    // Hints follow the new solution from now on.
    startSolvabilityCheck();
    // The level as loaded (line states before any stroke), with the new solution.
    const bool saved = LevelModel::saveLevelData(mSeason, mLevel, true, mOrgLevelData);
    std::string message = MyGame::getResString("msg_level_solution_updated", "");
    if (!saved) message += "(Error)";
    FSAlertLayer::showToast(message, this, 2.0f, 20.0f, 0.5f);
}

// ---------------------------------------------------------------------------------------------
// Hints and guided solutions

const std::vector<int>& PlayLayer::guideSolution() {
    if (!mSolvability) return mLevelData.getSolution();
    // Asked before the search is over (a button pressed in the first frames): it ends now.
    mSolvability->finish();
    return mSolvability->solution();
}

void PlayLayer::onMenu_hint(engine::MenuItem*) {
    MyGame::playEffectForButton();
    offerHelp(HelpItem::HINT);
}

void PlayLayer::onMenu_solution(engine::MenuItem*) {
    MyGame::playEffectForButton();
    if (!mBoard.stroke().path().empty() && mBoard.stroke().path() != mLevelData.getSolution()) {
        reqSaveNewSolution();
        return;
    }
    offerHelp(HelpItem::SOLUTION);
}

void PlayLayer::showHint() {
    const auto& solution = guideSolution();
    if (solution.empty()) return;
    tDotData* first = mLevelData.findDotByIdx(solution.front());
    if (first == nullptr) return;
    // Any stroke is cleared without counting a failed attempt.
    resetLevel();
    showHintLabel(first);
    SolutionPlayback::pulse(first->sprite, 2.0f, 0.2f);
    SolutionPlayback::pulse(mHintLabel, 2.0f, 0.2f);
}

void PlayLayer::startSolvabilityCheck() {
    // The level as loaded: the stored solution is replayed at once, and only when it no longer
    // clears the level does a search run, a slice a frame until it is over.
    mSolvability = std::make_unique<SolvabilityCheck>(mOrgLevelData);
    if (mSolvability->isDone()) return;
    schedule(SOLVABILITY_TIMER, [this](float) {
        if (mSolvability == nullptr || mSolvability->advance() != SolvabilityCheck::STATUS_CHECKING) {
            unschedule(SOLVABILITY_TIMER);
        }
    }, 0.0f);
}

void PlayLayer::startShowSolution() {
    if (mPlayback.isShowing()) return;
    showHint();
    if (!guideSolution().empty()) mPlayback.start();
}

void PlayLayer::showNextSolution() { mPlayback.showNextStep(guideSolution(), mBoard.stroke(), mLevelData); }

void PlayLayer::stopShowSolution() { mPlayback.stop(); }

// ---------------------------------------------------------------------------------------------
// Leaving the level

void PlayLayer::onMenu_back_btn(engine::MenuItem*) {
    MyGame::playEffectForButton();
    MyGame::popScene(false);
}

void PlayLayer::onMenu_share_btn(engine::MenuItem*) {
    MyGame::playEffectForButton();
    if (mRef.isDaily()) {
        // The day's result: its date and stars, nothing of the levels, as one line of text.
        MyGame::shareCustomLevels(DailyProgress(engine::KeyValueStore::current()).shareText(mRef.date));
        return;
    }
    if (!mRef.isCustom()) {
        MyGame::showShareSolvedLevelDlg(mSeason, mLevel);
        return;
    }
    // A custom level is no built-in one: the text names it as a custom level, in the player's
    // language, and carries the level itself, which a friend imports by pasting the whole text.
    const std::string name = Utils::string_format("C%d-%d", mSeason, mLevel);
    MyGame::shareCustomLevels(Utils::fillText(MyGame::getResString("msg_share_custom_clear", ""), name) + "\n" +
                              LevelShareText::levelElements(mSeason, mLevel, mLevel));
}

void PlayLayer::onMenu_level_edit(engine::MenuItem*) {
    MyGame::playEffectForButton();
    engine::SceneRunner::current().replaceSceneWithFade(LevelEditorLayer::scene(mSeason, mLevel, false),
                                                        SCENE_FADE);
    // Leaving the editor by its back button rebuilds this level's play scene.
    MyGame::pushScene(SceneNames::PLAY, mSeason, mLevel);
}

void PlayLayer::onMenu_level_copy(engine::MenuItem*) {
    MyGame::playEffectForButton();
    engine::SceneRunner::current().replaceSceneWithFade(LevelEditorLayer::scene(mSeason, mLevel, true),
                                                        SCENE_FADE);
}

void PlayLayer::onMenu_level_delete(engine::MenuItem*) {
    MyGame::playEffectForButton();
    FSAlertLayer::showDlgConfirm(MyGame::getResString("msg_confirm_level_delete", ""), this,
                                 &PlayLayer::cbLevelDelete, &PlayLayer::cbEmpty);
}

void PlayLayer::cbLevelDelete() {
    MyGame::playEffectForButton();
    const bool deleted = LevelModel::deleteLevelData(mSeason, mLevel, true);
    FSAlertLayer::showToast(MyGame::getResString(deleted ? "msg_level_delete_ok" : "msg_level_delete_err", ""),
                            this, 1.0f, 20.0f, 0.5f);
    // Once: the return replaces this scene, and should it not (an empty navigation stack), the
    // click must not repeat every 1.2 s.
    scheduleOnce(AFTER_DELETED_TIMER, [this](float elapsed) { cbAfterDeleted(elapsed); }, 1.2f);
}

void PlayLayer::cbAfterDeleted(float) {
    MyGame::playEffectForButton();
    MyGame::popScene(false);
}
