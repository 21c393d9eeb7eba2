/*
 * Keeps a level's data and the pictures that show it in step. Dots, their numbers and line marks
 * are child nodes of the layer, to which the data and the label map hold plain pointers, so a node
 * and its pointer have to go together. The grid, the lines and the line being dragged have no
 * nodes and are painted by onDraw from the current data in each frame. Loading feeds a stored
 * level through addDot and then addLine, the calls that create both the data and the nodes.
 */
#include "editor/LevelEditorLayer.h"

#include "app/MyGame.h"
#include "engine/ColorLayer.h"
#include "engine/Label.h"
#include "engine/MenuItem.h"
#include "engine/RenderPass.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "level/BoardStyle.h"
#include "level/LevelModel.h"
#include "engine/Utils.h"


LevelEditorLayer::LevelEditorLayer() {
    // The command calls the virtual onDraw, so a subclass that overrides it paints its own canvas
    // without replacing the command.
    mCustomCommand = [this](const engine::Mat4& transform) { onDraw(transform, 0); };
}

// The save item is set to null before resetCanvas runs, because resetCanvas would otherwise call
// setEnabled on it.
LevelEditorLayer::~LevelEditorLayer() {
    // The menu may already be gone; these pointers must not be used from here on.
    mSaveItem = nullptr;
    mCopyItem = nullptr;
    mDeleteItem = nullptr;
    // The canvas' own clearing, not a subclass' version of resetLevel: that part is gone by now.
    resetCanvas();
    mDotLabels.clear();
    mCustomCommand = nullptr;
}

// Marking the level as changed makes the solvability status start over for the emptied canvas;
// resetCanvas alone leaves the status as it is.
void LevelEditorLayer::resetLevel() {
    resetCanvas();
    markLevelChanged();
}

void LevelEditorLayer::resetCanvas() {
    mIsTracking = false;
    mTouchBeganTime = Utils::getCurrentTimeMillis();
    mLastTapTime = mTouchBeganTime;
    mIsLongTouch = false;
    // This may point to a dot of the level that is about to be cleared.
    mMovingDot = nullptr;
    // The pictures are taken off the layer first, while the level still has the dots and lines
    // through which they are reached.
    mLevelData.removeAllChildren(this);
    mLevelData.clearAll();
    if (mSaveItem != nullptr) mSaveItem->setEnabled(mLevelData.getModified());
    for (auto& [idx, label] : mDotLabels) removeChild(label, true);
    mDotLabels.clear();
}

void LevelEditorLayer::draw(engine::RenderPass& pass, const engine::Mat4& transform) {
    pass.addCustomCommand(transform, mCustomCommand);
}

void LevelEditorLayer::onDraw(const engine::Mat4& transform, uint32_t) {
    engine::Renderer& renderer = engine::Renderer::current();
    // loadMatrix replaces the current matrix, so the caller's is saved here and restored after the
    // drawing. The order of the three calls puts the lines over the grid and the dragged line on
    // top.
    renderer.pushMatrix();
    renderer.loadMatrix(transform);
    drawGridLines();
    drawConnectedLines();
    drawTrackingLine();
    renderer.popMatrix();
}

engine::Vec2 LevelEditorLayer::getDotPointByPos(int pos) {
    if (pos < 0) return INVALID_POINT;
    return LevelGrid::cellPoint(pos);
}

int LevelEditorLayer::getSelectedDotPosition(const engine::Vec2& p) const {
    return LevelGrid::cellAt(p, MyGame::getSm());
}

engine::Color3B LevelEditorLayer::dotTint(int type) { return BoardStyle::dotTint(type); }

// Creates the picture first, so a missing one leaves the level unchanged, then hands the dot to
// the level. The new dot starts with index -1 and gets its number from the level, which is why the
// label is made last.
tDotData* LevelEditorLayer::addDot(int type, int pos) {
    if (mLevelData.findDotByPos(pos) != nullptr) return nullptr;
    auto sprite = engine::Sprite::create(MyGame::getSprFileName("dot_normal"));
    if (!sprite) return nullptr;
    sprite->setPosition(getDotPointByPos(pos));
    engine::Sprite* spritePtr = sprite.get();
    addChild(sprite, Z_DOT, pos);

    auto* dot = new tDotData{-1, type, pos, spritePtr};
    updateDotColor(dot);
    if (!mLevelData.addDot(dot)) {
        // The cell was checked above, so this does not happen; keep the canvas consistent anyway.
        removeChild(spritePtr, true);
        delete dot;
        return nullptr;
    }

    if (mIsEditMode) {
        auto label = engine::Label::create(Utils::string_format("%d", dot->idx), MyGame::getFontName(), 20);
        if (label) {
            label->setPosition(getDotPointByPos(pos));
            label->setColor({0, 0, 0});
            // A label that cannot be made does not undo the dot, so code that looks up this map
            // has to expect a missing number.
            mDotLabels[dot->idx] = label.get();
            addChild(label, Z_MARK);
        }
    }
    return dot;
}

void LevelEditorLayer::addLine(int type, int dot1, int dot2, int status) {
    auto* line = new tLineData{type, dot1, dot2, status, nullptr, 0};
    // A refused line is still owned here and is deleted. An accepted one must be in the level
    // before its mark is made, and it stays there even when an end dot is not found and no mark
    // appears.
    if (!mLevelData.addLine(line)) {
        delete line;
        return;
    }
    updateLineStatus(line);
}

void LevelEditorLayer::updateDotColor(tDotData* dot) {
    if (dot == nullptr || dot->sprite == nullptr) return;
    dot->sprite->setColor(dotTint(dot->type));
    // A special dot's symbol rides on its picture, so it moves with the dot and goes with it.
    dot->sprite->removeChildByTag(TAG_DOT_MARK, true);
    // The earlier symbol has just been removed by its tag, so repeated calls do not stack symbols,
    // and a dot changed to a type without one ends up plain.
    const char* mark = BoardStyle::dotMarkPicture(dot->type);
    if (mark == nullptr) return;
    auto symbol = engine::Sprite::create(MyGame::getSprFileName(mark));
    if (!symbol) return;
    const engine::Size size = dot->sprite->getContentSize();
    const bool bold = MyGame::isShapesOn();
    // A child is placed in its parent's coordinates, so half the picture's size is the dot's
    // centre, not a point on the grid.
    symbol->setPosition(engine::Vec2(size.width * 0.5f, size.height * 0.5f) + BoardStyle::dotMarkOffset(mIsEditMode));
    symbol->setScale(mIsEditMode ? BoardStyle::dotMarkBadgeScale(bold) : BoardStyle::dotMarkScale(bold));
    dot->sprite->addChild(symbol, 1, TAG_DOT_MARK);
}

// Works out picture, tint and rotation from the line's type and status, then makes a new mark.
// When an end dot is missing it returns before touching the mark the line already has.
void LevelEditorLayer::updateLineStatus(tLineData* line) {
    if (line == nullptr) return;
    const tDotData* from = mLevelData.findDotByIdx(line->dot1);
    const tDotData* to = mLevelData.findDotByIdx(line->dot2);
    if (from == nullptr || to == nullptr) return;
    const engine::Vec2 a = getDotPointByPos(from->pos);
    const engine::Vec2 b = getDotPointByPos(to->pos);

    // The old mark goes before the picture is chosen, so a line whose new status has none is left
    // bare with a null pointer.
    if (line->sprite != nullptr) {
        removeChild(line->sprite, true);
        line->sprite = nullptr;
    }

    const float angle = MyGame::getAngle(a, b);
    const char* picture = nullptr;
    bool tinted = false;
    float rotation = angle;
    switch (line->type) {
        case LINE_NORMAL:
        case LINE_DOUBLE:
            // Status 0 means no arrow on these two types.
            if (line->status != 0) {
                picture = "arrow";
                tinted = true;
            }
            break;
        case LINE_WARP:
            // Warp lines are the editor's secret: the player never sees them.
            if (line->status != 0 && mIsEditMode) {
                picture = "arrow";
                tinted = true;
            }
            break;
        case LINE_DIRECTION:
            picture = BoardStyle::arrowPicture(*line);
            tinted = true;
            // Every status other than forward turns the arrow round: a line at 30 degrees gets its
            // arrow at 210.
            if (line->status != STATUS_FORWARD) rotation = angle + 180.0f;
            break;
        case LINE_OX:
            picture = line->status == STATUS_PATH_O ? "path-o" : "path-x";
            break;
        default: break;
    }
    if (picture == nullptr) return;

    auto mark = engine::Sprite::create(MyGame::getSprFileName(picture));
    if (!mark) return;
    // Only arrows are tinted and scaled; the O and X pictures keep their own colours and size.
    if (tinted) {
        mark->setColor(BoardStyle::arrowTint(*line));
        mark->setScale(BoardStyle::arrowScale(MyGame::isShapesOn()));
    }
    mark->setPosition(a + (b - a) / 3.0f);
    mark->setRotation(rotation);
    line->sprite = mark.get();
    addChild(mark, Z_MARK);
}

void LevelEditorLayer::drawGridLines() {
    const float width = MyGame::getSm() * 0.1f;
    // The bound is inclusive because a grid has one more edge than it has cells: 13 columns need
    // 14 vertical lines. Even-numbered lines get twice the opacity of odd ones.
    for (int i = 0; i <= GRID_WIDTH / GRID_CELL_SIZE; ++i) {
        const float x = static_cast<float>(GRID_LEFT + GRID_CELL_SIZE * i);
        const engine::Color4F color{0.2f, 0.2f, 0.2f, i % 2 == 0 ? 0.2f : 0.1f};
        Utils::drawSolidLine({x, static_cast<float>(GRID_TOP)},
                             {x, static_cast<float>(GRID_TOP - GRID_HEIGHT)}, width, color);
    }
    for (int j = 0; j <= GRID_HEIGHT / GRID_CELL_SIZE; ++j) {
        // Rows count down from the top while y grows upwards, hence the subtraction.
        const float y = static_cast<float>(GRID_TOP - GRID_CELL_SIZE * j);
        const engine::Color4F color{0.2f, 0.2f, 0.2f, j % 2 == 0 ? 0.2f : 0.1f};
        Utils::drawSolidLine({static_cast<float>(GRID_LEFT), y},
                             {static_cast<float>(GRID_LEFT + GRID_WIDTH), y}, width, color);
    }
}

void LevelEditorLayer::drawConnectedLines() {
    engine::Renderer::current().setBlendFunc({engine::BlendFactor::One, engine::BlendFactor::OneMinusSrcAlpha});
    const float width = MyGame::getSm() * 3.0f;
    for (const tLineData* line : mLevelData.getLines()) {
        const tDotData* from = mLevelData.findDotByIdx(line->dot1);
        const tDotData* to = mLevelData.findDotByIdx(line->dot2);
        if (from == nullptr || to == nullptr) continue;
        // The closed path of a red dot whose open path is drawn, and warp lines in play, stay hidden.
        if (line->type == LINE_OX && line->status == STATUS_PATH_X && line->drawCnt > 0) continue;
        if (line->type == LINE_WARP && !mIsEditMode) continue;
        const bool usedUp = BoardStyle::isUsedUp(*line);
        const engine::Color4F color = usedUp ? BoardStyle::usedUpLineColor() : BoardStyle::lineColor(*line);
        // One line can give several strokes, depending on its pattern, and each brings its own
        // ends and width.
        for (const BoardStyle::Stroke& piece : BoardStyle::strokes(getDotPointByPos(from->pos), getDotPointByPos(to->pos),
                                                                  BoardStyle::pattern(*line), width, 1.0f,
                                                                  MyGame::isShapesOn()))
            Utils::drawSolidLine(piece.from, piece.to, piece.width, color);
    }
}

void LevelEditorLayer::drawTrackingLine() {
    if (!mIsTracking) return;
    Utils::drawSolidLine(mTrackingStartPt, mTrackingEndPt, MyGame::getSm() * 3.0f, BoardStyle::trackingLineColor());
}

// Reads a stored level into a local copy before clearing anything, so a failed read changes
// nothing. A caller's source must not be this canvas' own level, which is emptied before the
// source is read.
bool LevelEditorLayer::loadLevelData(const LevelData* source) {
    LevelData stored;
    if (source == nullptr) {
        if (!LevelModel::loadLevelData(mSeason, mLevel, MyGame::isCustomMode(), stored)) return false;
        source = &stored;
    }
    mLevelData.clearAll();
    for (const auto& [pos, sourceDot] : source->getDots()) {
        tDotData* dot = addDot(sourceDot->type, pos);
        if (dot == nullptr) continue;
        const int assigned = dot->idx;
        // Lines and the solution name dots by their stored index, so the number just given by
        // addDot has to be replaced. A dot numbered 1 here but stored as 7 becomes 7, and its
        // label moves from key 1 to key 7.
        dot->idx = sourceDot->idx;
        // The number label follows the stored index.
        auto it = mDotLabels.find(assigned);
        if (it != mDotLabels.end()) {
            engine::Label* label = it->second;
            mDotLabels.erase(it);
            if (mDotLabels.count(dot->idx) != 0) {
                // Two dots of the source share an index: the first keeps the label of that number.
                removeChild(label, true);
            } else {
                label->setString(Utils::string_format("%d", dot->idx));
                mDotLabels[dot->idx] = label;
            }
        }
    }
    // Lines follow only after the dots have their stored indices, since addLine looks up both ends
    // by index to place the mark.
    for (const tLineData* line : source->getLines()) addLine(line->type, line->dot1, line->dot2, line->status);
    for (int idx : source->getSolution()) mLevelData.addSolution(idx);
    return !mLevelData.getDots().empty();
}

void LevelEditorLayer::cbEmpty() { MyGame::playEffectForButton(); }
