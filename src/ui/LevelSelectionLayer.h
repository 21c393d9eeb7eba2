#pragma once

#include <memory>
#include <string>

#include "app/SceneNames.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/Vec2.h"

namespace engine {
class MenuItem;
}

// The level selection: one page of 30 levels of a season as 5 x 6 numbered cells that show which
// levels are cleared, which one is next and which are locked. A level opens when the finger goes
// down and comes up on the same open cell. In custom mode the page shows the player's own levels
// plus a last cell "+" that opens the editor for a new level, and a button that shares every
// custom level through the host.
class LevelSelectionLayer : public engine::Layer {
public:
    static constexpr int COLUMNS = 5;
    static constexpr int ROWS = 6;
    static constexpr int LEVELS_PER_PAGE = COLUMNS * ROWS;
    // Tags: the cell picture of level L has tag L, its number label L + this, the highlight L + that.
    static constexpr int TAG_LABEL_OFFSET = 1000;
    static constexpr int TAG_HIGHLIGHT_OFFSET = 2000;
    static constexpr float FADE = 0.2f;

    // A new scene; it holds the layer only when the page could be built.
    static std::shared_ptr<engine::Scene> scene(int season, int page);
    virtual bool initPage(int season, int page);
    std::string className() const override { return SceneNames::LEVEL_SELECTION; }

    int getSeason() const { return mSeason; }
    int getPage() const { return mPage; }
    int getLevelCnt() const { return mLevelCnt; }
    int getHoldingLevel() const { return mHoldingLevel; }

    // The level whose cell's touch area holds the point (whether or not the cell shows a level),
    // or -1 in a gap, outside the grid, or in a season beyond the player's progress.
    int getSelectedLevel(const engine::Vec2& point) const;
    void runActionOnHoldLevel(int level);
    void removeHoldingLevel();

    bool onTouchBegan(const engine::Touch& touch) override;
    void onTouchEnded(const engine::Touch& touch) override;
    void onTouchCancelled(const engine::Touch& touch) override;

    void onMenu_page_prev(engine::MenuItem* sender);
    void onMenu_page_next(engine::MenuItem* sender);
    void onMenu_back_btn(engine::MenuItem* sender);
    // Shares every custom level, after a warning when any of them has no known solution.
    void onMenu_share_btn(engine::MenuItem* sender);
    void cbShareAllLevels();
    void shareAllLevels();
    // The import's toast: how many levels came in, and how many were there already.
    static std::string importedMessage(int imported, int alreadyThere);
    void onMenu_level_save(engine::MenuItem* sender);
    void cbEmpty();

    // Appends the levels of a shared text to the custom season shown (custom mode only): the page
    // is built again with them and a toast says how many, or why nothing was imported. False when
    // nothing was imported.
    bool importLevels(const std::string& text);
    // The desktop's paste: imports into the level selection that is showing, when it shows a
    // custom season; false (and nothing happens) anywhere else.
    static bool pasteIntoRunningScene(const std::string& text);
    static constexpr float IMPORT_TOAST_TIME = 2.0f;

    // Cell geometry of a page, by the cell's index 0 to 29 (row by row from the top left).
    static engine::Vec2 cellCenter(int index);
    // The index of the cell whose touch area holds the point, or -1.
    static int cellIndexAt(const engine::Vec2& point);
    // The picture of the cell of `level` in `season` for the current mode and progress.
    static std::string cellPictureName(int season, int level);
    // The picture laid over a held cell.
    static std::string highlightPictureName(int level);

private:
    bool buildPage();
    // Fills the page's cells; a cell that cannot be made ends its row.
    void addCells();
    // The highest level a touch may hold in this season.
    int holdLimit() const;
    // The scene the cell of `level` opens.
    std::shared_ptr<engine::Scene> sceneForLevel(int level) const;

    int mSeason = 0;
    int mLevelCnt = 0;
    int mPage = 0;
    int mHoldingLevel = -1;
};
