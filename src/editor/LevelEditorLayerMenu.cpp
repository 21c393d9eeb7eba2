// The editor scene's set-up and its bottom menu: back, reset, copy, delete, save (with the
// validation report) and help, the help shown by itself on the first visits, and the return after
// a level has been deleted.

#include <new>

#include "app/MyGame.h"
#include "app/SceneNames.h"
#include "editor/LevelEditorLayer.h"
#include "level/LevelFigure.h"
#include "level/LevelValidator.h"
#include "engine/ColorLayer.h"
#include "engine/ImageMenuItem.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/Scene.h"
#include "engine/SceneRunner.h"
#include "level/LevelModel.h"
#include "app/FSAlertLayer.h"
#include "engine/Utils.h"

namespace {

const char* const SHOW_HELP_TIMER = "cbShowHelp";
const char* const AFTER_DELETED_TIMER = "cbAfterDeleted";
const char* const SOLVABILITY_TIMER = "cbSolvability";
constexpr int Z_BACKGROUND = -1;
constexpr int Z_MENU = 1;
constexpr float MENU_PADDING = 20.0f;
constexpr float MENU_Y = 35.0f;
constexpr float SCENE_FADE = 0.2f;
constexpr float TOAST_DURATION = 1.0f;
constexpr float TOAST_FONT_SIZE = 20.0f;
constexpr float TOAST_HEIGHT_RATIO = 0.5f;

}  // namespace

std::shared_ptr<engine::Scene> LevelEditorLayer::scene(int season, int level, bool copyAsNew) {
    auto scene = engine::Scene::create();
    auto layer = create();
    if (scene && layer && layer->initLevel(season, level, copyAsNew)) scene->addChild(layer);
    return scene;
}

std::shared_ptr<LevelEditorLayer> LevelEditorLayer::create() {
    return std::shared_ptr<LevelEditorLayer>(new (std::nothrow) LevelEditorLayer());
}

bool LevelEditorLayer::initLevel(int season, int level, bool copyAsNew) {
    setTouchEnabled(true);
    mIsEditMode = true;
    mSeason = season;
    mLevel = level;
    if (copyAsNew) {
        // The copy comes from the season file and becomes a new level after the last one.
        loadLevelData(nullptr);
        mOrgLevelData = mLevelData;
        mLevel = LevelModel::getLevelCnt(mSeason, MyGame::isCustomMode()) + 1;
    }
    mIsNewLevel = copyAsNew || mLevel > LevelModel::getLevelCnt(mSeason, MyGame::isCustomMode());

    auto background = engine::ColorLayer::create({255, 255, 255, 255});
    if (!background) return false;
    addChild(background, Z_BACKGROUND);

    auto menu = createBottomMenu(mLevel);
    if (!menu) return false;
    addChild(menu, Z_MENU, TAG_BOTTOM_MENU);

    auto title = engine::Label::create(
        Utils::string_format("%s%d-%d", MyGame::isCustomMode() ? "C" : "R", mSeason, mLevel), MyGame::getFontName(),
        24);
    if (!title) return false;
    title->setColor({0, 0, 0});
    title->setPosition(240, TITLE_Y);
    mTitleLabel = title.get();
    addChild(title, Z_MENU);

    resetLevel();
    if (copyAsNew) {
        loadLevelData(&mOrgLevelData);
    } else if (mLevel <= LevelModel::getLevelCnt(mSeason, MyGame::isCustomMode())) {
        // A level that cannot be read leaves an empty canvas, edited as a new level.
        loadLevelData(nullptr);
    }

    // The status of the level's solvability, above the grid, updated frame by frame.
    if (auto status = engine::Label::create("", MyGame::getFontName(), STATUS_FONT_SIZE)) {
        status->setPosition(240, STATUS_Y);
        status->setVisible(false);
        mStatusLabel = status.get();
        addChild(status, Z_MENU);
    }
    // A copy is not stored yet: it counts as a change from the empty level it will become.
    mSavedFigure = LevelFigure::key(copyAsNew ? LevelData() : mLevelData);
    markLevelChanged();
    schedule(SOLVABILITY_TIMER, [this](float) { updateSolvability(); }, 0.0f);

    MyGame::loadAdFullPage();
    if (MyGame::getSeenCntOfLevelEditorHelp() < HELP_VISITS) {
        scheduleOnce(SHOW_HELP_TIMER, [this](float elapsed) { cbShowHelp(elapsed); }, HELP_DELAY);
    }
    return true;
}

std::shared_ptr<engine::Menu> LevelEditorLayer::createBottomMenu(int level) {
    auto back = MyGame::makeMenuItem(this, "back_btn", &LevelEditorLayer::onMenu_back_btn, 0);
    auto reset = MyGame::makeMenuItem(this, "level_reset", &LevelEditorLayer::onMenu_level_reset, 0);
    auto copy = MyGame::makeMenuItem(this, "level_copy", &LevelEditorLayer::onMenu_level_copy, 0);
    auto remove = MyGame::makeMenuItem(this, "level_delete", &LevelEditorLayer::onMenu_level_delete, 0);
    auto save = MyGame::makeMenuItem(this, "level_save", &LevelEditorLayer::onMenu_level_save, 0);
    auto help = MyGame::makeMenuItem(this, "help", &LevelEditorLayer::onMenu_help, 0);
    if (!back || !reset || !copy || !remove || !save || !help) return nullptr;

    save->setEnabled(false);
    // Only a level that the season already holds can be copied or deleted.
    const bool stored = LevelModel::getLevelCnt(mSeason, MyGame::isCustomMode()) >= level;
    copy->setEnabled(stored);
    remove->setEnabled(stored);

    auto menu = engine::Menu::create({back, reset, copy, remove, save, help});
    if (!menu) return nullptr;
    mCopyItem = copy.get();
    mDeleteItem = remove.get();
    mSaveItem = save.get();
    menu->layOutInRow(MENU_PADDING);
    menu->setAnchorPoint({0.0f, 0.0f});
    menu->setPosition(static_cast<float>(static_cast<int>(MyGame::getScreenSize().width)) * 0.5f, MENU_Y);
    return menu;
}

void LevelEditorLayer::onMenu_back_btn(engine::MenuItem*) {
    MyGame::playEffectForButton();
    if (onBackKey()) return;
    MyGame::popScene(false);
}

bool LevelEditorLayer::hasUnsavedChanges() const {
    return mIsEditMode && LevelFigure::key(mLevelData) != mSavedFigure;
}

bool LevelEditorLayer::onBackKey() {
    if (!hasUnsavedChanges()) return false;
    FSAlertLayer::showDlgConfirm(MyGame::getResString("msg_confirm_leave_unsaved", ""), this,
                                 &LevelEditorLayer::cbLeaveEditor, &LevelEditorLayer::cbEmpty);
    return true;
}

void LevelEditorLayer::cbLeaveEditor() {
    MyGame::playEffectForButton();
    MyGame::popScene(false);
}

void LevelEditorLayer::onMenu_level_reset(engine::MenuItem*) {
    MyGame::playEffectForButton();
    FSAlertLayer::showDlgConfirm(MyGame::getResString("msg_confirm_level_reset", ""), this,
                                 &LevelEditorLayer::resetLevel, &LevelEditorLayer::cbEmpty);
}

void LevelEditorLayer::onMenu_level_copy(engine::MenuItem*) {
    MyGame::playEffectForButton();
    // The copy is read from the season file, so unsaved changes are not copied.
    engine::SceneRunner::current().replaceSceneWithFade(LevelEditorLayer::scene(mSeason, mLevel, true), SCENE_FADE);
}

void LevelEditorLayer::onMenu_level_delete(engine::MenuItem*) {
    MyGame::playEffectForButton();
    FSAlertLayer::showDlgConfirm(MyGame::getResString("msg_confirm_level_delete", ""), this,
                                 &LevelEditorLayer::cbLevelDelete, &LevelEditorLayer::cbEmpty);
}

void LevelEditorLayer::onMenu_level_save(engine::MenuItem*) {
    if (mLevelData.getDots().empty()) return;
    MyGame::playEffectForButton();

    // The stored level is numbered 0, 1, 2... in cell order; the canvas keeps its own numbers
    // until the level is opened again.
    LevelData aligned = LevelModel::getAlignLevelData(mLevelData);
    bool saved = false;
    if (mIsNewLevel) {
        // Another editor may have added levels since this one opened: the number is taken now.
        const int number = LevelModel::appendLevelData(mSeason, true, aligned);
        saved = number > 0;
        if (saved) {
            mLevel = number;
            mIsNewLevel = false;
            if (mTitleLabel != nullptr) mTitleLabel->setString(Utils::string_format("C%d-%d", mSeason, mLevel));
        }
    } else {
        saved = LevelModel::saveLevelData(mSeason, mLevel, true, aligned);
    }
    if (saved) mSavedFigure = LevelFigure::key(mLevelData);
    if (saved && mCopyItem != nullptr && mDeleteItem != nullptr) {
        // The season now holds the level.
        mCopyItem->setEnabled(true);
        mDeleteItem->setEnabled(true);
    }
    // A level that breaks a rule is stored all the same; the report names the first broken rule,
    // and says, as the status above the grid does, when no stroke is known to clear the level.
    const char* result = "msg_level_save_ok";
    if (!saved) {
        switch (LevelModel::lastWriteError()) {
            case LevelModel::WriteError::SeasonFull: result = "msg_season_full"; break;
            case LevelModel::WriteError::TooManyLevels: result = "msg_season_over_limit"; break;
            default: result = "msg_level_save_err"; break;
        }
    }
    std::string report = MyGame::getResString(result, "") + "\n\n" + LevelValidator::validate(aligned);
    if (finishSolvability() == SolvabilityCheck::STATUS_NO_SOLUTION) {
        if (report.back() != '\n') report += '\n';
        report += "\n" + MyGame::getResString("msg_level_save_no_solution", "");
    }
    FSAlertLayer::showDlgMsg(report, this, &LevelEditorLayer::cbEmpty);
}

void LevelEditorLayer::onMenu_help(engine::MenuItem*) {
    MyGame::playEffectForButton();
    cbShowHelp(0.0f);
}

void LevelEditorLayer::cbLevelDelete() {
    MyGame::playEffectForButton();
    const bool deleted = LevelModel::deleteLevelData(mSeason, mLevel, true);
    FSAlertLayer::showToast(MyGame::getResString(deleted ? "msg_level_delete_ok" : "msg_level_delete_err", ""), this,
                            TOAST_DURATION, TOAST_FONT_SIZE, TOAST_HEIGHT_RATIO);
    // The editor leaves whether the deletion worked or not; the toast has told which.
    scheduleOnce(AFTER_DELETED_TIMER, [this](float elapsed) { cbAfterDeleted(elapsed); }, AFTER_DELETED_DELAY);
}

void LevelEditorLayer::cbAfterDeleted(float) {
    MyGame::playEffectForButton();
    // Opened from the deleted level's play scene: that scene is gone too.
    MyGame::throwScene(SceneNames::PLAY);
    MyGame::popScene(false);
}

void LevelEditorLayer::cbShowHelp(float) {
    unschedule(SHOW_HELP_TIMER);
    // Every showing counts as a visit, by the help button too.
    MyGame::setSeenCntOfLevelEditorHelp(MyGame::getSeenCntOfLevelEditorHelp() + 1);
    MyGame::saveSettings();
    FSAlertLayer::showDlgMsgBig(MyGame::getResString("msg_help_level_editor", ""), this, &LevelEditorLayer::cbEmpty);
}
