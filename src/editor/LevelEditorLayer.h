#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "app/BackKeyHandler.h"
#include "app/SceneNames.h"
#include "engine/Color.h"
#include "engine/Layer.h"
#include "level/LevelGrid.h"
#include "engine/Mat4.h"
#include "engine/Vec2.h"
#include "level/LevelData.h"
#include "rules/SolvabilityCheck.h"

namespace engine {
class Label;
class Menu;
class MenuItem;
class RenderPass;
class Scene;
struct Touch;
}  // namespace engine

// The layer of the level editor and the canvas that the play scene builds on: the grid, the dots
// and line marks with their sprites, loading a stored level onto the canvas, and the drawing of
// the grid, the level's lines and the tracking line. `mIsEditMode` switches the editor-only parts
// (grid, dot numbers, warp lines) off in play.
//
// The editing gestures, validation on save and the editor's own menu are added through the
// virtual operations below, in this slot order.
class LevelEditorLayer : public engine::Layer, public BackKeyHandler {
public:
    // The grid (see LevelGrid): 13 columns by 17 rows, cell = row * 13 + column, row 0 at the top.
    static constexpr int GRID_CELL_SIZE = LevelGrid::CELL_SIZE;
    static constexpr int GRID_LEFT = LevelGrid::LEFT;
    static constexpr int GRID_TOP = LevelGrid::TOP;
    static constexpr int GRID_WIDTH = LevelGrid::WIDTH;
    static constexpr int GRID_HEIGHT = LevelGrid::HEIGHT;
    static constexpr int GRID_CELL_CNT = LevelGrid::CELL_CNT;
    static constexpr engine::Vec2 INVALID_POINT{-10000.0f, -10000.0f};
    // Side of the square around a cell that a touch must fall into, at screen scale 1.
    static constexpr float TOUCH_BOX_SIZE = LevelGrid::HIT_BOX_SIZE;

    // Child z orders and tags shared with the play scene.
    static constexpr int Z_DOT = 3;
    static constexpr int Z_MARK = 6;
    static constexpr int TAG_BOTTOM_MENU = 1001;
    // The symbol inside a special dot, a child of the dot's picture.
    static constexpr int TAG_DOT_MARK = 1002;

    LevelEditorLayer();
    ~LevelEditorLayer() override;

    // The editor on level (season, level), or on a copy of it as a new level. The scene is
    // returned in every case; it is empty when the layer could not be set up.
    static std::shared_ptr<engine::Scene> scene(int season, int level, bool copyAsNew);

    std::string className() const override { return SceneNames::LEVEL_EDITOR; }

    // ---- virtual operations, in slot order ----
    virtual bool initLevel(int season, int level, bool copyAsNew);
    virtual void resetLevel();
    virtual void onTouchDot(tDotData* dot);
    virtual void onLongTouchDot(tDotData* dot);
    virtual void onDoubleTapDot(tDotData* dot);
    virtual void onTouchLine(tLineData* line);
    virtual void onLongTouchLine(tLineData* line);
    virtual void onDoubleTapLine(tLineData* line);
    virtual void onTouchLineChild(tLineData* line);
    // ---- end of the virtual operations ----

    // Queues the canvas drawing at the layer's place in the drawing order.
    void draw(engine::RenderPass& pass, const engine::Mat4& transform) override;

    // Grid arithmetic. A negative cell gives INVALID_POINT; cells above 220 continue downwards.
    static engine::Vec2 getDotPointByPos(int pos);
    // The first cell (in ascending order) whose touch box strictly contains the point; -1 if none.
    int getSelectedDotPosition(const engine::Vec2& point) const;

    // Puts a dot with its sprite (and, in the editor, its number label) on the canvas. Null when
    // the cell already holds a dot or the sprite cannot be made.
    tDotData* addDot(int type, int pos);
    // Puts a line on the canvas with its mark; nothing when the two dots are already joined.
    void addLine(int type, int dot1, int dot2, int status);
    void updateDotColor(tDotData* dot);
    // Replaces the line's mark by the one for its current type and status (or by none).
    void updateLineStatus(tLineData* line);

    void drawGridLines();
    void drawConnectedLines();
    void drawTrackingLine();
    // The canvas drawing: grid, level lines, tracking line, under the given transform.
    virtual void onDraw(const engine::Mat4& transform, uint32_t flags);

    // Rebuilds the canvas from the level (or, for null, from the stored level mSeason/mLevel).
    // True when the canvas then holds at least one dot; a level that cannot be read leaves the
    // canvas untouched and gives false.
    bool loadLevelData(const LevelData* source = nullptr);

    // Closes a dialog with the click sound and does nothing else.
    void cbEmpty();

    // Read access for tests, tools and the scene's users.
    const LevelData& getLevelData() const { return mLevelData; }
    const LevelData& getOrgLevelData() const { return mOrgLevelData; }
    bool isEditMode() const { return mIsEditMode; }
    int getSeason() const { return mSeason; }
    int getLevel() const { return mLevel; }
    bool isTracking() const { return mIsTracking; }
    const engine::Vec2& getTrackingStartPt() const { return mTrackingStartPt; }
    const engine::Vec2& getTrackingEndPt() const { return mTrackingEndPt; }
    const std::map<int, engine::Label*>& getDotLabels() const { return mDotLabels; }

    // Colours of the canvas.
    static engine::Color3B dotTint(int type);

    // ---- Editing gestures (LevelEditorLayerGestures.cpp) ----
    // A move on the starting cell this long after the touch began makes it a long touch.
    static constexpr int32_t LONG_TOUCH_MILLIS = 449;
    // A tap that ends this soon after the previous tap on a dot or a line is a double tap.
    static constexpr int32_t DOUBLE_TAP_MILLIS = 299;
    // A single tap on a dot or a line takes effect this much later, unless a second tap follows.
    static constexpr float TAP_DELAY = 0.2f;

    bool onTouchBegan(const engine::Touch& touch) override;
    void onTouchMoved(const engine::Touch& touch) override;
    void onTouchEnded(const engine::Touch& touch) override;
    void onTouchCancelled(const engine::Touch& touch) override;

    // The delayed answers to a single tap on a dot (the dot in mTouchPos) and on a line (the
    // line under mTouchEndedPt).
    void cbOnTouchDot(float elapsed);
    void cbOnTouchLine(float elapsed);
    // Removes the dot in mTouchPos with its number label and every line at it.
    void doDeleteDotLines();
    void cbDotLinesDelete();
    // The line whose band holds the point, and the line whose mark holds it; the later line in the
    // list wins. Null when none.
    tLineData* findLineByPoint(const engine::Vec2& point) const;
    tLineData* findLineByChildPoint(const engine::Vec2& point) const;
    // The save item follows the level's modified flag.
    void refreshSaveItem();
    // ---- end of the editing gestures ----

    // ---- Menu and life cycle (LevelEditorLayerMenu.cpp) ----
    static constexpr float TITLE_Y = 90.0f;
    static constexpr float HELP_DELAY = 0.5f;
    static constexpr float AFTER_DELETED_DELAY = 1.2f;
    // The help opens by itself only on the first visit; the help button shows it any time.
    static constexpr int HELP_VISITS = 1;

    // A new layer, not yet set up; null when it cannot be made.
    static std::shared_ptr<LevelEditorLayer> create();
    // The six buttons: back, reset, copy, delete, save, help. Null when a picture is missing.
    std::shared_ptr<engine::Menu> createBottomMenu(int level);

    void onMenu_back_btn(engine::MenuItem* sender);
    void onMenu_level_reset(engine::MenuItem* sender);
    void onMenu_level_copy(engine::MenuItem* sender);
    void onMenu_level_delete(engine::MenuItem* sender);
    // Stores the level (renumbered) and reports the outcome with the first rule it breaks.
    void onMenu_level_save(engine::MenuItem* sender);
    void onMenu_help(engine::MenuItem* sender);

    void cbLevelDelete();
    void cbAfterDeleted(float elapsed);
    void cbShowHelp(float elapsed);

    // Whether the canvas differs from the level as last loaded or saved (only the editor keeps
    // track; the play scene never has changes to lose).
    bool hasUnsavedChanges() const;
    // The back key, as the back button: with unsaved changes the editor asks before it leaves.
    bool onBackKey() override;
    void cbLeaveEditor();
    // ---- end of the menu and life cycle ----

    // ---- Solvability (LevelEditorLayerStatus.cpp) ----
    // The status above the grid says whether the level on the canvas can be solved; it is worked
    // out afresh after every edit, by a search that runs a slice a frame.
    static constexpr float STATUS_Y = 745.0f;
    static constexpr float STATUS_FONT_SIZE = 18.0f;
    // The level changed: its status is to be worked out again from the next frame on.
    void markLevelChanged() { mSolvabilityStale = true; }
    // One frame's share: starts the check when the level changed, runs one slice, shows the status.
    void updateSolvability();
    // The check of the level as it is now, run to its end at once (for the save report).
    SolvabilityCheck::Status finishSolvability();
    const SolvabilityCheck* getSolvability() const { return mSolvability.get(); }
    const engine::Label* getStatusLabel() const { return mStatusLabel; }
    // ---- end of solvability ----

protected:
    // The canvas' own clearing, which the destructor runs whatever a subclass made of resetLevel.
    void resetCanvas();

    // The custom drawing command, queued once per frame to run onDraw.
    std::function<void(const engine::Mat4&)> mCustomCommand;
    bool mIsEditMode = false;
    int mSeason = 0;
    int mLevel = 0;
    // A level the season did not hold when the editor opened: its save appends it after whatever
    // the season holds by then, and mLevel becomes the number it got.
    bool mIsNewLevel = false;
    engine::Label* mTitleLabel = nullptr;
    int mTouchBeganPos = 0;
    int mTouchPos = 0;
    engine::Vec2 mTrackingStartPt;
    engine::Vec2 mTrackingEndPt;
    engine::Vec2 mTouchEndedPt;
    bool mIsTracking = false;
    int32_t mTouchBeganTime = 0;
    int32_t mLastTapTime = 0;
    bool mIsLongTouch = false;
    tDotData* mMovingDot = nullptr;
    LevelData mLevelData;
    LevelData mOrgLevelData;
    engine::MenuItem* mSaveItem = nullptr;
    engine::MenuItem* mCopyItem = nullptr;
    engine::MenuItem* mDeleteItem = nullptr;
    std::map<int, engine::Label*> mDotLabels;
    // Whether the level can be solved (the editor's status; the play scene's hints follow it).
    std::unique_ptr<SolvabilityCheck> mSolvability;
    bool mSolvabilityStale = false;
    engine::Label* mStatusLabel = nullptr;
    // The figure (LevelFigure::key) of the level as last loaded or saved.
    std::string mSavedFigure;
};
