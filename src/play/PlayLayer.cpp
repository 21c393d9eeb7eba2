#include "app/SceneNames.h"
#include "play/PlayLayer.h"

#include <algorithm>

#include "app/MyGame.h"
#include "engine/BackInOutEasing.h"
#include "engine/Call.h"
#include "engine/Delay.h"
#include "engine/FileSystem.h"
#include "engine/ImageMenuItem.h"
#include "engine/KeyValueStore.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MoveTo.h"
#include "engine/Renderer.h"
#include "engine/RotateBy.h"
#include "engine/ScaleTo.h"
#include "engine/Scene.h"
#include "engine/SceneRunner.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "daily/DailyGenerator.h"
#include "daily/DailyProgress.h"
#include "daily/DailySeasonFile.h"
#include "level/LevelModel.h"
#include "level/LevelShareText.h"
#include "rules/StrokeTracer.h"
#include "app/FSAlertLayer.h"
#include "play/HelpManager.h"
#include "play/PlayLayout.h"
#include "engine/Utils.h"

using namespace PlayLayout;

namespace {

const char* const AFTER_DELETED_TIMER = "cbAfterDeleted";
const char* const REFUSAL_TIMER = "cbEndRefusal";
const char* const SOLVABILITY_TIMER = "cbSolvability";

engine::Color3B labelColorOn(int dotType) {
    switch (dotType) {
        case DOT_WARP: return {0, 0, 255};
        case DOT_TRIGGER_DIR:
        case DOT_TRIGGER_PATH: return {255, 255, 255};
        default: return {255, 0, 0};
    }
}

// The line's direction from its dot1 point to its dot2 point, as the arrow pictures are turned.
float lineAngle(const LevelData& level, const tLineData& line) {
    const tDotData* from = level.findDotByIdx(line.dot1);
    const tDotData* to = level.findDotByIdx(line.dot2);
    if (from == nullptr || to == nullptr) return 0.0f;
    return MyGame::getAngle(LevelEditorLayer::getDotPointByPos(from->pos),
                            LevelEditorLayer::getDotPointByPos(to->pos));
}

}  // namespace

PlayLayer::PlayLayer() = default;

PlayLayer::~PlayLayer() {
    resetLevel();
    mLevelData.removeAllChildren(this);
    mLevelData.clearAll();
    mStroke.clear();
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
    if (!addBackground() || !addBottomMenu() || !mHud.build() || !addDotLabels() || !addTouchMarker()) return false;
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

bool PlayLayer::addTouchMarker() {
    auto marker = engine::Sprite::create(MyGame::getSprFileName("dot_normal"));
    if (!marker) return false;
    marker->setColor(TOUCH_MARKER_COLOR);
    mTouchMarker = marker.get();
    addChild(marker, Z_TOUCH_MARKER);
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

void PlayLayer::onDraw(const engine::Mat4& transform, uint32_t) {
    engine::Renderer& renderer = engine::Renderer::current();
    renderer.pushMatrix();
    renderer.loadMatrix(transform);
    drawConnectedLines();
    if (mIsTracking && mIsRefusalShown) {
        Utils::drawSolidLine(mTrackingStartPt, mTrackingEndPt, MyGame::getSm() * 3.0f, REFUSED_LINE_COLOR);
    } else {
        drawTrackingLine();
    }
    renderer.popMatrix();
}

// ---------------------------------------------------------------------------------------------
// The stroke

tDotData* PlayLayer::getSelectedFirstDot(const engine::Vec2& point) const {
    return StrokeRules::hitTestDot(mLevelData, point, MyGame::getSm());
}

tDotData* PlayLayer::getSelectedNextDot(const engine::Vec2& point) const {
    return StrokeRules::reachableDot(mLevelData, mStroke.current(), point, MyGame::getSm());
}

tLineData* PlayLayer::getDrawingLine(int fromIdx, int toIdx) {
    return StrokeRules::drawLine(mLevelData, fromIdx, toIdx);
}

void PlayLayer::doEffectOnTouchDot(tDotData* dot) {
    if (dot == nullptr || dot->sprite == nullptr) return;
    SolutionPlayback::pulse(dot->sprite, 1.5f, 0.5f);
    MyGame::playEffectForButton();
    MyGame::playVibrate();
}

bool PlayLayer::onTouchBegan(const engine::Touch& touch) {
    // The touch is always claimed, so that its moves and its end come here.
    if (mIsLevelEnded) return true;
    if (mStroke.isDrawing()) {
        // A new finger continues the stroke from where it waits.
        onTouchMovesOrEnded(touch, false);
        return true;
    }
    tDotData* dot = getSelectedFirstDot(touch.getLocation());
    if (dot == nullptr) return true;

    mStroke.begin(dot);
    doEffectOnTouchDot(dot);
    mTrackingStartPt = getDotPointByPos(dot->pos);
    mTrackingEndPt = mTrackingStartPt;
    mIsTracking = true;
    showInitDotLabel(dot);

    if (mPlayback.isShowing()) mPlayback.onStrokeBegun(dot->idx, guideSolution());
    showNextSolution();
    return true;
}

void PlayLayer::onTouchMoved(const engine::Touch& touch) {
    if (mIsLevelEnded) return;
    reachDotsOnTheWay(touch);
    if (mIsLevelEnded) return;
    onTouchMovesOrEnded(touch, false);
}

void PlayLayer::onTouchEnded(const engine::Touch& touch) {
    if (mIsLevelEnded) return;
    reachDotsOnTheWay(touch);
    if (mIsLevelEnded) return;
    onTouchMovesOrEnded(touch, true);
}

void PlayLayer::reachDotsOnTheWay(const engine::Touch& touch) {
    // The way of the event before gives the finger's heading and speed; a new touch has none.
    tFingerWay way;
    const bool sameTouch = touch.id == mFingerTouchId;
    way.before = sameTouch ? mFingerBefore : touch.previousLocation;
    way.previousLength = sameTouch ? mFingerWayLength : 0.0f;
    way.from = touch.previousLocation;
    way.to = touch.location;
    mFingerTouchId = touch.id;
    mFingerWayLength = 0.0f;
    engine::Touch stopped = touch;
    for (int i = 0; i < StrokeTracer::MAX_STOPS_PER_MOVE && mStroke.isDrawing() && !mIsLevelEnded; ++i) {
        const tTraceStop stop = StrokeTracer::nextStop(mLevelData, mStroke.current(), way, MyGame::getSm());
        if (stop.dot == nullptr) break;
        const float leg = (stop.point - way.from).length();
        mFingerWayLength += leg;
        way.previousLength = std::max(0.0f, way.previousLength - leg);
        way.before = way.from;
        way.from = stop.point;
        stopped.location = stop.point;
        onTouchMovesOrEnded(stopped, false);
        stopped.previousLocation = stop.point;
    }
    // A finger still in the box of its last stop has not passed that dot's centre yet: the stop
    // says nothing of its heading, and the event's own chord does; nor did the finger go to the
    // centre and back, which the way through the stops counts.
    const float lastLeg = (touch.location - way.from).length();
    mFingerWayLength += lastLeg;
    const bool inLastStop = way.from != touch.previousLocation &&
                            StrokeRules::hitTestDot(mLevelData, touch.location, MyGame::getSm()) != nullptr;
    if (inLastStop) mFingerWayLength = std::max((touch.location - touch.previousLocation).length(), mFingerWayLength - 2.0f * lastLeg);
    mFingerBefore = inLastStop ? touch.previousLocation : way.from;
}

// A cancelled touch leaves the stroke as it is.
void PlayLayer::onTouchCancelled(const engine::Touch&) {}

void PlayLayer::onTouchMovesOrEnded(const engine::Touch& touch, bool ended) {
    const engine::Vec2 p = touch.getLocation();
    mTrackingEndPt = p;
    if (mTouchMarker != nullptr) {
        mTouchMarker->setPosition(p);
        mTouchMarker->setVisible(true);
    }
    if (!mStroke.isDrawing()) return;

    // Any dot under the finger: the stroke rules say whether the move is taken, refused by the
    // line's rules or along a used-up line (both shown alike), or not a move along any line.
    tDotData* next = getSelectedFirstDot(p);
    const tStrokeStep step = next != nullptr && next != mStroke.current() ? mStroke.moveTo(next) : tStrokeStep{};
    if (step.outcome != STEP_ACCEPTED) {
        // The board shows a refusal once for each time the finger arrives on the refused dot.
        const bool refused = StrokeState::isRefusal(step.outcome);
        if (refused && next != mRefusedDot) showRefusal();
        mRefusedDot = refused ? next : nullptr;
        // After three resets, a finger lifted where the stroke cannot go on loses the game.
        if (ended && step.outcome != STEP_REFUSED && MyGame::isMasterMode() && getFailedCnt() > MAX_FAILED_CNT - 1) {
            doGameOver();
            return;
        }
        if (ended) returnToWaitingDot();
        return;
    }
    mRefusedDot = nullptr;

    doEffectOnTouchDot(step.dot);
    animateFlips(step.flipped);
    animateSwap(step.effect);
    // After a warp the stroke goes on from the partner.
    mTrackingStartPt = getDotPointByPos(mStroke.current()->pos);

    if (step.completed) {
        doLevelClear();
        return;
    }
    if (mPlayback.isShowing()) mPlayback.onStrokeMoved(mStroke.path(), guideSolution());
    showNextSolution();
    if (ended) returnToWaitingDot();
}

void PlayLayer::showRefusal() {
    mIsRefusalShown = true;
    scheduleOnce(REFUSAL_TIMER, [this](float) { mIsRefusalShown = false; }, REFUSAL_FLASH_TIME);
    const tDotData* waiting = mStroke.current();
    engine::Sprite* sprite = waiting != nullptr ? waiting->sprite : nullptr;
    if (sprite == nullptr) return;
    stopShake();
    const engine::Vec2 home = getDotPointByPos(waiting->pos);
    auto to = [&](float dx) { return engine::MoveTo::create(REFUSAL_FLASH_TIME / 8.0f, home + engine::Vec2(dx, 0.0f)); };
    mShake = engine::Sequence::create({to(REFUSAL_SHAKE), to(-REFUSAL_SHAKE), to(REFUSAL_SHAKE * 0.5f), to(0.0f)});
    mShakenSprite = sprite;
    mShakenHome = home;
    sprite->runAction(mShake);
}

void PlayLayer::stopShake() {
    if (mShakenSprite != nullptr && mShake) {
        mShakenSprite->stopAction(mShake.get());
        mShakenSprite->setPosition(mShakenHome);
    }
    mShake.reset();
    mShakenSprite = nullptr;
}

void PlayLayer::returnToWaitingDot() {
    if (!mStroke.isDrawing()) return;
    // The finger is gone; the line and the marker show where the next touch goes on from.
    mTrackingEndPt = mTrackingStartPt;
    if (mTouchMarker != nullptr) mTouchMarker->setPosition(mTrackingStartPt);
    mRefusedDot = nullptr;
}

void PlayLayer::animateFlips(std::span<const tFlip> flips) {
    for (const tFlip& flip : flips) {
        engine::Sprite* arrow = flip.line->sprite;
        if (arrow != nullptr) arrow->runAction(engine::RotateBy::create(0.2f, 180.0f));
    }
}

void PlayLayer::animateSwap(const tDotEffect& effect) {
    if (effect.swappedO == nullptr || effect.swappedX == nullptr) return;
    // The rules have exchanged the lines' marks: the former X line (now open) holds the O mark,
    // the former O line (now closed) the X mark. Each mark travels to the other's place.
    const tLineData& formerO = *effect.swappedO;
    const tLineData& formerX = *effect.swappedX;
    engine::Sprite* oMark = formerX.sprite;
    engine::Sprite* xMark = formerO.sprite;
    if (oMark == nullptr || xMark == nullptr) return;
    const engine::Vec2 oPlace = oMark->getPosition();
    const engine::Vec2 xPlace = xMark->getPosition();
    oMark->runAction(engine::BackInOutEasing::create(engine::MoveTo::create(0.5f, xPlace)));
    xMark->runAction(engine::BackInOutEasing::create(engine::MoveTo::create(0.5f, oPlace)));
    xMark->runAction(
        engine::RotateBy::create(0.5f, lineAngle(mLevelData, formerO) - xMark->getRotation()));
    oMark->runAction(
        engine::RotateBy::create(0.5f, lineAngle(mLevelData, formerX) - oMark->getRotation()));
}

// The board of an ended level stays closed: a hint or a solution pressed under the clear overlay
// clears the stroke, but only the retry button opens the board again (else the level could be
// cleared, and scored, once more under the overlay).
void PlayLayer::resetLevel() {
    stopShake();
    mIsRefusalShown = false;
    mRefusedDot = nullptr;
    mStroke.clear();
    if (mHintLabel != nullptr) mHintLabel->setVisible(false);
    if (mInitDotLabel != nullptr) mInitDotLabel->setVisible(false);
    if (mSolutionStepLabel != nullptr) mSolutionStepLabel->setVisible(false);
    if (mTouchMarker != nullptr) mTouchMarker->setVisible(false);
    stopShowSolution();
    mIsTracking = false;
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
    mStroke.stop();  // the path stays: a custom level may take it as its solution
    mIsLevelEnded = true;
    if (mTouchMarker != nullptr) mTouchMarker->setVisible(false);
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
    mStroke.stop();  // the path stays: a custom level may take it as its solution
    mIsLevelEnded = true;
    if (mTouchMarker != nullptr) mTouchMarker->setVisible(false);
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
    if (!mStroke.isDrawing() && !mPlayback.isShowing()) return;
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
    if (!mRef.isCustom() || mStroke.path().empty()) return;
    if (!StrokeRules::isComplete(mLevelData, static_cast<int>(mStroke.path().size()))) return;
    if (mStroke.path() == mLevelData.getSolution()) return;
    FSAlertLayer::showDlgConfirm(MyGame::getResString("msg_confirm_save_new_solution", ""), this,
                                 &PlayLayer::cbSaveNewSolution, &PlayLayer::cbEmpty);
}

void PlayLayer::cbSaveNewSolution() {
    if (!mRef.isCustom() || mStroke.path().empty()) return;
    if (!StrokeRules::isComplete(mLevelData, static_cast<int>(mStroke.path().size()))) return;
    mLevelData.getSolution() = mStroke.path();
    mOrgLevelData.getSolution() = mStroke.path();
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
    if (!mStroke.path().empty() && mStroke.path() != mLevelData.getSolution()) {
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

void PlayLayer::showNextSolution() { mPlayback.showNextStep(guideSolution(), mStroke, mLevelData); }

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
