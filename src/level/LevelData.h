#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/Vec2.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

// Dot type codes.
enum DotType {
    DOT_NORMAL = 0,
    DOT_WARP = 1,          // yellow: the stroke goes on from the other end of a warp line
    DOT_TRIGGER_DIR = 2,   // green: reverses its undrawn direction lines
    DOT_TRIGGER_PATH = 3,  // red: swaps its O and X lines while neither is drawn
};

// Line type codes.
enum LineType {
    LINE_NORMAL = 0,
    LINE_DOUBLE = 1,
    LINE_WARP = 2,
    LINE_DIRECTION = 3,
    LINE_OX = 4,
};

// Line states; their meaning depends on the line type.
enum LineStatus {
    STATUS_BOTH_WAYS = 0,  // normal, double, warp: either direction
    STATUS_ONE_SIDE = 1,   // normal, double, warp: only from dot1 to dot2
    STATUS_FORWARD = 1,    // direction: only from dot1 to dot2
    STATUS_BACKWARD = 2,   // direction: only from dot2 to dot1
    STATUS_PATH_X = 0,     // OX: the closed path
    STATUS_PATH_O = 1,     // OX: the open path
};

constexpr int GRID_COLS = 13;
constexpr int GRID_ROWS = 17;

// One dot. The sprite is not owned: it is a child of the layer that shows the level.
struct tDotData {
    int idx = -1;
    int type = DOT_NORMAL;
    int pos = 0;
    engine::Sprite* sprite = nullptr;
};

// One line between two dots, by their indices. The sprite (arrow or O/X mark) is not owned.
struct tLineData {
    int type = LINE_NORMAL;
    int dot1 = -1;
    int dot2 = -1;
    int status = STATUS_BOTH_WAYS;
    engine::Sprite* sprite = nullptr;
    int drawCnt = 0;  // passes of the current stroke along the line
};

// One level in memory: dots keyed by cell, lines in insertion order, one known solution.
// The level owns its records; a record pointer handed out stays valid until the record leaves.
class LevelData {
public:
    LevelData();
    LevelData(const LevelData& other);
    LevelData& operator=(const LevelData& other);
    ~LevelData();

    bool getModified() const { return modified; }
    void setModified(bool value) { modified = value; }
    const std::string& getAuthor() const { return author; }
    void setAuthor(const std::string& value) { author = value; }

    std::map<int, tDotData*>& getDots() { return dots; }
    const std::map<int, tDotData*>& getDots() const { return dots; }
    std::vector<tLineData*>& getLines() { return lines; }
    const std::vector<tLineData*>& getLines() const { return lines; }
    std::vector<int>& getSolution() { return solution; }
    const std::vector<int>& getSolution() const { return solution; }

    // Number of line passes in a complete stroke.
    int getEdgeCnt() const;

    tDotData* findDotByPos(int pos) const;
    tDotData* findDotByIdx(int idx) const;
    tLineData* findLineByDotIdx(int a, int b) const;
    tLineData* findStartLineByDotIdxAndLineType(int idx, int type) const;
    tLineData* findAnyLineByDotIdxAndLineType(int idx, int type) const;
    int getLineCntByDot(const tDotData* dot) const;

    bool addSolution(int idx);
    // Takes ownership of the record on success; on refusal the caller keeps it.
    bool addDot(tDotData* dot);
    bool addLine(tLineData* line);

    bool deleteDot(engine::Node* node, int pos);
    bool deleteLineByLine(engine::Node* node, tLineData* line);
    bool deleteLinesByPos(engine::Node* node, int pos);
    // Moves the dot of the old cell to the new cell and its sprite to the screen point.
    bool moveDot(int oldPos, int newPos, const engine::Vec2& point);

    void clearAll();
    void removeAllChildren(engine::Node* node);

private:
    bool modified = false;
    std::string author;
    std::map<int, tDotData*> dots;
    std::vector<tLineData*> lines;
    std::vector<int> solution;
};
