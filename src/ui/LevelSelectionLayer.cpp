/*
 * Shows one page of a season's levels as a grid and turns touches on it into the scene to open. A
 * page is never refilled: scene() makes a new layer, initPage() sets season, page and level count,
 * and buildPage() and addCells() create the nodes from them, so turning a page or importing levels
 * replaces the scene. The touch handlers share mHoldingLevel, which onTouchBegan() resets and
 * onTouchEnded() compares with the level under the finger. In custom mode mLevelCnt is one more
 * than the number of levels, and code that walks the real levels has to stop at mLevelCnt - 1.
 */
#include "app/SceneNames.h"
#include "ui/LevelSelectionLayer.h"

#include "app/MyGame.h"
#include "editor/LevelEditorLayer.h"
#include "engine/ImageMenuItem.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/SceneRunner.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "level/LevelData.h"
#include "level/LevelImport.h"
#include "level/LevelShareText.h"
#include "rules/SolvabilityCheck.h"
#include "level/LevelModel.h"
#include "play/PlayLayer.h"
#include "app/FSAlertLayer.h"
#include "engine/Utils.h"

namespace {

constexpr int Z_BACKGROUND = 0;
constexpr int Z_CELL = 2;
// Shares the cells' z and stays below Z_CELL_LABEL, so the highlight does not cover the level
// number.
constexpr int Z_HIGHLIGHT = 2;
constexpr int Z_CELL_LABEL = 3;
constexpr int Z_PAGE_LABEL = 4;
constexpr int Z_MENU = 4;
constexpr float CELL_FONT_SIZE = 35.0f;
constexpr float PAGE_FONT_SIZE = 25.0f;
constexpr float MENU_GAP = 20.0f;
const engine::Color3B WHITE{255, 255, 255};

// A cell is a 90-unit square on a 95-unit pitch; the grid's top-left cell is centred at (50, 660).
constexpr float CELL_PITCH = 95.0f;
constexpr float CELL_SIDE = 90.0f;
constexpr float FIRST_CELL_X = 50.0f;
constexpr float FIRST_CELL_Y = 660.0f;

}  // namespace

// The scene comes back without children when initPage() fails, so callers that want the layer must
// check for an empty scene first.
std::shared_ptr<engine::Scene> LevelSelectionLayer::scene(int season, int page) {
    auto scene = engine::Scene::create();
    auto layer = std::make_shared<LevelSelectionLayer>();
    if (layer->initPage(season, page)) scene->addChild(layer);
    return scene;
}

// Row and column come from dividing by COLUMNS, and y falls as the row grows. Index 7 is row 1,
// column 2, which gives (50 + 190, 660 - 95) = (240, 565).
engine::Vec2 LevelSelectionLayer::cellCenter(int index) {
    const int row = index / COLUMNS;
    const int column = index % COLUMNS;
    return {FIRST_CELL_X + CELL_PITCH * static_cast<float>(column), FIRST_CELL_Y - CELL_PITCH * static_cast<float>(row)};
}

// Tests the point against each cell's square. Cell 0 covers x from 5 up to 95 and cell 1 starts at
// 100, so a point at x = 97 lies in the gap and gives -1.
int LevelSelectionLayer::cellIndexAt(const engine::Vec2& point) {
    const float half = CELL_SIDE / 2.0f;
    for (int index = 0; index < LEVELS_PER_PAGE; ++index) {
        const engine::Vec2 center = cellCenter(index);
        // Left and bottom edges belong to the cell, right and top edges do not.
        if (point.x >= center.x - half && point.x < center.x + half && point.y >= center.y - half &&
            point.y < center.y + half)
            return index;
    }
    return -1;
}

// Progress is a pair: the last season cleared completely and the last level cleared in the season
// after it. With 2 and 7, seasons 1 and 2 show as cleared, season 3 shows levels 1 to 7 as
// cleared, 8 as current and the rest as locked, and season 4 is locked throughout. Custom mode has
// to be tested first because this progress does not apply to it.
std::string LevelSelectionLayer::cellPictureName(int season, int level) {
    const int seasonCleared = MyGame::getSeasonCleared();
    const int levelCleared = MyGame::getLevelCleared();
    // Every custom level can be played.
    if (MyGame::isCustomMode()) return MyGame::getSprFileName("level_btn_current");
    if (season <= seasonCleared) return MyGame::getSprFileName("level_btn");
    if (season == seasonCleared + 1 && level <= levelCleared) return MyGame::getSprFileName("level_btn");
    if (season == seasonCleared + 1 && level == levelCleared + 1) return MyGame::getSprFileName("level_btn_current");
    return MyGame::getSprFileName("level_btn_locked");
}

std::string LevelSelectionLayer::highlightPictureName(int level) {
    return MyGame::getSprFileName(level == MyGame::getLevelCleared() + 1 ? "level_btn_current_clicked"
                                                                         : "level_btn_clicked");
}

bool LevelSelectionLayer::initPage(int season, int page) {
    setTouchEnabled(true);
    mHoldingLevel = -1;
    mSeason = season;
    // Counted anew for each layer, so a rebuilt page picks up levels added since the last one.
    // With 12 custom levels the count becomes 13, and with none it is 1, which leaves just the "+"
    // cell.
    mLevelCnt = LevelModel::getLevelCnt(season, MyGame::isCustomMode());
    // Custom mode has one more cell, "+", for a new level.
    if (MyGame::isCustomMode()) mLevelCnt += 1;
    mPage = page;

    // The season, page and count must be set by now, as the cells, the page label and the menus
    // are made from them.
    const bool built = buildPage();
    // The banner shows whether or not the page could be built.
    MyGame::showAdBanner();
    return built;
}

// Only the background and the page label are essential: without either the result is false and
// scene() drops the layer. A missing cell or menu picture does not fail the page.
bool LevelSelectionLayer::buildPage() {
    auto background = engine::Sprite::create(MyGame::getSprFileName("main_bg"));
    if (!background) return false;
    background->setPosition(MyGame::getCenterPt());
    addChild(background, Z_BACKGROUND);

    addCells();

    auto pageLabel = engine::Label::create(Utils::string_format("%d / %d", mPage, MyGame::getMaxPage(mLevelCnt)),
                                           MyGame::getFontName(), PAGE_FONT_SIZE);
    if (!pageLabel) return false;
    pageLabel->setColor(WHITE);
    pageLabel->setPosition(240.0f, 120.0f);
    addChild(pageLabel, Z_PAGE_LABEL);

    auto back = MyGame::makeMenuItem(this, "back_btn", &LevelSelectionLayer::onMenu_back_btn, 0);
    auto share = MyGame::makeMenuItem(this, "share_btn", &LevelSelectionLayer::onMenu_share_btn, 0);
    auto save = MyGame::makeMenuItem(this, "level_save", &LevelSelectionLayer::onMenu_level_save, 0);
    const bool custom = MyGame::isCustomMode();
    // Asks for the real number of levels, because mLevelCnt already includes the "+" cell and
    // would be above 0 even with nothing to share.
    const bool hasCustomLevels = LevelModel::getLevelCnt(mSeason, true) > 0;
    for (const auto& item : {share, save}) {
        if (!item) continue;
        if (!custom) item->setVisible(false);
        else if (!hasCustomLevels) item->setEnabled(false);
    }
    // The save item is kept out of sight in every mode; it still takes its place in the row.
    if (save) save->setVisible(false);
    auto leftMenu = engine::Menu::create({back, share, save});
    leftMenu->layOutInRow(MENU_GAP);
    leftMenu->setPosition(120.0f, 35.0f);
    addChild(leftMenu, Z_MENU);

    // Both page buttons stay enabled on the first and last page; their handlers ignore a press
    // that would leave the range.
    auto pageMenu = engine::Menu::create({MyGame::makeMenuItem(this, "page_prev", &LevelSelectionLayer::onMenu_page_prev, 0),
                                          MyGame::makeMenuItem(this, "page_next", &LevelSelectionLayer::onMenu_page_next, 0)});
    pageMenu->layOutInRow(MENU_GAP);
    pageMenu->setPosition(405.0f, 35.0f);
    addChild(pageMenu, Z_MENU);
    return true;
}

// Page 2 starts at level 31. With 42 levels it gets two full rows and two cells of a third,
// because both loops also stop once level passes mLevelCnt.
void LevelSelectionLayer::addCells() {
    int level = (mPage - 1) * LEVELS_PER_PAGE + 1;
    for (int row = 0; row < ROWS && level <= mLevelCnt; ++row) {
        for (int column = 0; column < COLUMNS && level <= mLevelCnt; ++column) {
            const engine::Vec2 center = cellCenter(row * COLUMNS + column);
            auto cell = engine::Sprite::create(cellPictureName(mSeason, level));
            if (!cell) break;
            // initPage() added one to the count in custom mode, so the highest number belongs to
            // the "+" cell and not to a stored level.
            const bool plusCell = MyGame::isCustomMode() && level == mLevelCnt;
            auto label = engine::Label::create(plusCell ? "+" : Utils::string_format("%d", level),
                                               MyGame::getFontName(), CELL_FONT_SIZE);
            if (!label) break;
            cell->setPosition(center);
            // The level number is the tag by which runActionOnHoldLevel() finds this cell again.
            addChild(cell, Z_CELL, level);
            label->setColor(WHITE);
            label->setPosition(center);
            addChild(label, Z_CELL_LABEL, level + TAG_LABEL_OFFSET);
            ++level;
        }
    }
}

// Turns a position into a level by arithmetic alone: index 7 on page 2 gives 30 + 7 + 1 = 38. The
// result may lie above mLevelCnt or be locked, so callers must still check it, as onTouchBegan()
// does with holdLimit().
int LevelSelectionLayer::getSelectedLevel(const engine::Vec2& point) const {
    if (mSeason > MyGame::getSeasonCleared() + 1) return -1;
    const int index = cellIndexAt(point);
    if (index < 0) return -1;
    return (mPage - 1) * LEVELS_PER_PAGE + index + 1;
}

// With 2 seasons and 7 levels cleared, the limit is 8 in season 3 and the full count in seasons 1
// and 2. In custom mode it includes the "+" cell, which must be open to touch as well.
int LevelSelectionLayer::holdLimit() const {
    if (MyGame::isCustomMode()) return mLevelCnt;
    // In the season in progress only the cleared levels and the next one are open.
    if (mSeason > MyGame::getSeasonCleared()) return MyGame::getLevelCleared() + 1;
    return mLevelCnt;
}

// Starts the hold only when the page really has a cell for the level. This also stops a limit of
// cleared levels plus one from opening a number past the end of the season.
void LevelSelectionLayer::runActionOnHoldLevel(int level) {
    engine::Node* cell = getChildByTag(level);
    if (cell == nullptr) return;
    auto highlight = engine::Sprite::create(highlightPictureName(level));
    if (highlight) {
        highlight->setPosition(cell->getPosition());
        addChild(highlight, Z_HIGHLIGHT, level + TAG_HIGHLIGHT_OFFSET);
    }
    // The hold counts even without its picture, so the level still opens.
    mHoldingLevel = level;
}

// Takes away the picture but leaves mHoldingLevel as it is, since onTouchEnded() still has to
// compare with it. Resetting the field is up to the caller.
void LevelSelectionLayer::removeHoldingLevel() {
    if (mHoldingLevel == -1) return;
    removeChildByTag(mHoldingLevel + TAG_HIGHLIGHT_OFFSET, false);
}

bool LevelSelectionLayer::onTouchBegan(const engine::Touch& touch) {
    // Forgets any earlier hold, so a touch that starts in a gap or on a locked cell cannot open a
    // level when it ends.
    mHoldingLevel = -1;
    const int level = getSelectedLevel(touch.getLocation());
    if (level >= 1 && level <= holdLimit()) runActionOnHoldLevel(level);
    // Always claimed, so the end of the touch comes here too.
    return true;
}

void LevelSelectionLayer::onTouchEnded(const engine::Touch& touch) {
    removeHoldingLevel();
    // Off the grid this is -1, the same value mHoldingLevel has when nothing is held. The test for
    // a level above 0 keeps those two from counting as a match.
    const int level = getSelectedLevel(touch.getLocation());
    // Only a touch that went down and came up on the same open cell opens it.
    if (level > 0 && level == mHoldingLevel) {
        MyGame::playEffectForButton();
        engine::SceneRunner::current().replaceSceneWithFade(sceneForLevel(level), FADE);
        MyGame::pushScene(SceneNames::LEVEL_SELECTION, mSeason, level);
    }
    mHoldingLevel = -1;
}

// Ends the hold without opening anything, even if the finger is still on the held cell.
void LevelSelectionLayer::onTouchCancelled(const engine::Touch&) {
    removeHoldingLevel();
    mHoldingLevel = -1;
}

// With 12 custom levels mLevelCnt is 13: cell 5 plays level 5, and cell 13 opens the editor for a
// new level 13.
std::shared_ptr<engine::Scene> LevelSelectionLayer::sceneForLevel(int level) const {
    if (!MyGame::isCustomMode()) return PlayLayer::scene(mSeason, level);
    // Custom levels all live in custom season 1.
    if (level != mLevelCnt) return PlayLayer::scene(1, level);
    // The "+" cell: the editor for a new level of that number.
    return LevelEditorLayer::scene(1, level, false);
}

void LevelSelectionLayer::onMenu_page_next(engine::MenuItem*) {
    if (mPage + 1 > MyGame::getMaxPage(mLevelCnt)) return;
    MyGame::playEffectForButton();
    engine::SceneRunner::current().replaceScene(LevelSelectionLayer::scene(mSeason, mPage + 1));
}

void LevelSelectionLayer::onMenu_page_prev(engine::MenuItem*) {
    if (mPage - 1 < 1) return;
    MyGame::playEffectForButton();
    engine::SceneRunner::current().replaceScene(LevelSelectionLayer::scene(mSeason, mPage - 1));
}

void LevelSelectionLayer::onMenu_back_btn(engine::MenuItem*) {
    MyGame::playEffectForButton();
    MyGame::popScene(false);
}

void LevelSelectionLayer::onMenu_share_btn(engine::MenuItem*) {
    if (!MyGame::isCustomMode()) return;
    MyGame::playEffectForButton();

    // A level nobody can clear is worth a word before it goes to a friend.
    std::vector<int> unsolvable;
    // Stops before mLevelCnt, which is the "+" cell. Levels that fail to load are passed over, and
    // only a definite STATUS_NO_SOLUTION puts a level on the list; any other result gives no
    // warning.
    for (int level = 1; level <= mLevelCnt - 1; ++level) {
        LevelData data;
        if (!LevelModel::loadLevelData(mSeason, level, true, data)) continue;
        if (SolvabilityCheck(data).finish() == SolvabilityCheck::STATUS_NO_SOLUTION) unsolvable.push_back(level);
    }
    if (unsolvable.empty()) {
        shareAllLevels();
        return;
    }
    std::string numbers;
    // Joins the numbers with commas, so levels 3, 7 and 12 become "3, 7, 12"; the first gets no
    // separator because the string is still empty.
    for (int level : unsolvable) numbers += (numbers.empty() ? "" : ", ") + std::to_string(level);
    const char* key = unsolvable.size() == 1 ? "msg_confirm_share_unsolvable_one" : "msg_confirm_share_unsolvable";
    FSAlertLayer::showDlgConfirm(Utils::fillText(MyGame::getResString(key, ""), numbers), this,
                                 &LevelSelectionLayer::cbShareAllLevels, &LevelSelectionLayer::cbEmpty);
}

// Runs when the player confirms the warning. The sound is played here and not in shareAllLevels(),
// because the direct path from onMenu_share_btn() has already played it.
void LevelSelectionLayer::cbShareAllLevels() {
    MyGame::playEffectForButton();
    shareAllLevels();
}

void LevelSelectionLayer::shareAllLevels() {
    // One line first that tells the friend what to do with it; the import skips it, as it skips
    // any text between the level elements.
    const std::string intro = MyGame::getResString("msg_share_all_intro", "");
    // Every custom level, not the "+" cell, enciphered whatever the player's save setting.
    const std::string levels = LevelShareText::levelElements(mSeason, 1, mLevelCnt - 1);
    MyGame::shareCustomLevels(intro.empty() ? levels : intro + "\n" + levels);
}

// With 3 imported and 1 already there, the text has two lines, the second in its singular form.
// With 0 imported and 4 already there, it is just the line about levels already there.
std::string LevelSelectionLayer::importedMessage(int imported, int alreadyThere) {
    // Each count has its own text for one, so that every language can say it properly.
    auto counted = [](int count, const char* one, const char* many) {
        return count == 1 ? MyGame::getResString(one, "") : Utils::fillNumber(MyGame::getResString(many, ""), count);
    };
    if (imported == 0) return counted(alreadyThere, "msg_import_already_one", "msg_import_already");
    std::string message = counted(imported, "msg_import_ok_one", "msg_import_ok");
    if (alreadyThere > 0) message += "\n" + counted(alreadyThere, "msg_import_skipped_one", "msg_import_skipped");
    return message;
}

// Stores the levels first, then picks the message, and rebuilds the page only on success, as the
// new layer reads its count from the stored levels.
bool LevelSelectionLayer::importLevels(const std::string& text) {
    if (!MyGame::isCustomMode()) return false;
    const LevelImport::tResult result = LevelImport::appendToCustomSeason(text, mSeason);
    std::string message;
    switch (result.outcome) {
        case LevelImport::IMPORTED:
            // With 10 levels offered, 2 already there and 5 imported, 8 were new but 3 did not
            // fit, so the line about the rest is added.
            message = importedMessage(result.imported, result.alreadyThere);
            // The season filled up: the rest of the text was not taken.
            if (result.offered - result.alreadyThere > result.imported)
                message += "\n" + MyGame::getResString("msg_import_rest_refused", "");
            break;
        case LevelImport::SEASON_FULL: message = MyGame::getResString("msg_season_full", ""); break;
        case LevelImport::SEASON_OVER_LIMIT: message = MyGame::getResString("msg_season_over_limit", ""); break;
        case LevelImport::NO_LEVEL: message = MyGame::getResString("msg_import_no_level", ""); break;
        case LevelImport::DAMAGED_TEXT:
        case LevelImport::UNREADABLE_LEVEL: message = MyGame::getResString("msg_import_damaged", ""); break;
        default: message = MyGame::getResString("msg_import_err", ""); break;
    }
    // The toast goes on the layer being shown: this one after a failure, the new scene's first
    // child after an import. If the new page could not be built, it stays this layer.
    engine::Node* shown = this;
    // Replacing the scene releases this layer; it lives until the toast is placed.
    auto keep = weak_from_this().lock();
    if (result.ok()) {
        // The page again, with the new cells; the "+" cell moves behind them.
        auto scene = LevelSelectionLayer::scene(mSeason, mPage);
        engine::SceneRunner::current().replaceScene(scene);
        if (!scene->getChildren().empty()) shown = scene->getChildren().front().get();
    }
    FSAlertLayer::showToast(message, shown, IMPORT_TOAST_TIME, 20.0f, 0.5f);
    return result.ok();
}

bool LevelSelectionLayer::pasteIntoRunningScene(const std::string& text) {
    engine::Scene* scene = engine::SceneRunner::current().getRunningScene();
    if (scene == nullptr || scene->getChildren().empty() || !MyGame::isCustomMode()) return false;
    // scene() adds the layer as the first child, so that is the one to look at. The cast gives
    // null when another kind of layer is showing, and the paste is then refused.
    auto* layer = dynamic_cast<LevelSelectionLayer*>(scene->getChildren().front().get());
    return layer != nullptr && layer->importLevels(text);
}

void LevelSelectionLayer::onMenu_level_save(engine::MenuItem*) {
    MyGame::playEffectForButton();
    // The setting is flipped before the levels are saved, so that they are written under the new
    // value. It stays flipped if saving fails, and the dialog shows the new value in both cases.
    MyGame::setSaveLevelEncriptionOn(!MyGame::isSaveLevelEncriptionOn());
    MyGame::saveSettings();
    const bool ok = LevelModel::saveLevelDataAll(mSeason, true);
    const std::string message = MyGame::getResString(ok ? "msg_level_save_ok" : "msg_level_save_err", "");
    const std::string text = Utils::string_format("%s\n\nencription = %s", message.c_str(),
                                                  MyGame::isSaveLevelEncriptionOn() ? "true" : "false");
    FSAlertLayer::showDlgMsg(text, this, &LevelSelectionLayer::cbEmpty);
}

// For dialog buttons that need no action beyond the click sound, such as declining the share
// warning.
void LevelSelectionLayer::cbEmpty() { MyGame::playEffectForButton(); }
