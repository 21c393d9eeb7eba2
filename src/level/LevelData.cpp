/*
 * Holds one level's dots, lines and solution and owns the dot and line records, deleting them on
 * removal, replacement and destruction. Lines name their ends by dot index, not by cell, so moving
 * a dot leaves its lines joined to it. Sprites are only pointed to: the delete methods take them
 * off the given node, while clearAll does not, so a level on screen needs removeAllChildren first,
 * while the records still exist. Adding, deleting or moving dots and lines sets the modified flag;
 * addSolution leaves it alone.
 */
#include "level/LevelData.h"

#include "level/LinePasses.h"

#include <algorithm>
#include <limits>

#include "engine/Sprite.h"

namespace {
// Does nothing when either pointer is null, so records can also be deleted with no layer showing
// them.
void detachSprite(engine::Node* node, engine::Sprite* sprite) {
    if (node != nullptr && sprite != nullptr) node->removeChild(sprite, true);
}
}  // namespace

LevelData::LevelData() = default;

LevelData::LevelData(const LevelData& other) { *this = other; }

LevelData& LevelData::operator=(const LevelData& other) {
    // Without this test, clearAll would empty the very level being copied.
    if (this == &other) return *this;
    clearAll();
    // Records are duplicated so that each level deletes its own; the sprite pointers are copied as
    // they stand.
    for (const auto& [pos, dot] : other.dots) dots[pos] = new tDotData(*dot);
    for (const tLineData* line : other.lines) {
        auto* copy = new tLineData(*line);
        // Passes belong to a stroke in progress, so the copied line starts undrawn.
        copy->drawCnt = 0;
        lines.push_back(copy);
    }
    solution = other.solution;
    return *this;
}

LevelData::~LevelData() { clearAll(); }

int LevelData::getEdgeCnt() const {
    int count = 0;
    for (const tLineData* line : lines) count += LinePasses::needed(*line);
    return count;
}

tDotData* LevelData::findDotByPos(int pos) const {
    auto it = dots.find(pos);
    return it == dots.end() ? nullptr : it->second;
}

tDotData* LevelData::findDotByIdx(int idx) const {
    // The map is keyed by cell, so an index needs a scan; among equal indices the lowest cell
    // wins.
    for (const auto& [pos, dot] : dots) {
        if (dot->idx == idx) return dot;
    }
    return nullptr;
}

tLineData* LevelData::findLineByDotIdx(int a, int b) const {
    for (tLineData* line : lines) {
        const bool hasA = line->dot1 == a || line->dot2 == a;
        const bool hasB = line->dot1 == b || line->dot2 == b;
        if (hasA && hasB) return line;
    }
    return nullptr;
}

tLineData* LevelData::findStartLineByDotIdxAndLineType(int idx, int type) const {
    for (tLineData* line : lines) {
        // Only dot1 counts as the start; a line that merely ends on the dot is passed over.
        if (line->type == type && line->dot1 == idx) return line;
    }
    return nullptr;
}

tLineData* LevelData::findAnyLineByDotIdxAndLineType(int idx, int type) const {
    for (tLineData* line : lines) {
        if (line->type == type && (line->dot1 == idx || line->dot2 == idx)) return line;
    }
    return nullptr;
}

int LevelData::getLineCntByDot(const tDotData* dot) const {
    if (dot == nullptr) return 0;
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [dot](const tLineData* line) {
        return line->dot1 == dot->idx || line->dot2 == dot->idx;
    }));
}

bool LevelData::addSolution(int idx) {
    if (idx < 0) return false;
    solution.push_back(idx);
    return true;
}

bool LevelData::addDot(tDotData* dot) {
    if (dot == nullptr) return false;
    // An index of -1, the default of a new record, asks for one: with 0 and 4 held the dot gets 5,
    // and the gap stays open.
    if (dot->idx == -1) {
        // One more than the largest index held, whatever its sign; 0 for the first dot. (Counted
        // in 64 bits: an index read from a file may already be the largest int.)
        long long largest = std::numeric_limits<long long>::min();
        for (const auto& [pos, held] : dots) largest = std::max<long long>(largest, held->idx);
        dot->idx = dots.empty() ? 0 : static_cast<int>(std::min<long long>(largest + 1, std::numeric_limits<int>::max()));
    }
    auto it = dots.find(dot->pos);
    if (it != dots.end()) {
        // Adding the record the cell already holds must not delete it, as it is stored again just
        // below.
        if (it->second != dot) delete it->second;
        it->second = dot;
    } else {
        dots[dot->pos] = dot;
    }
    modified = true;
    return true;
}

bool LevelData::addLine(tLineData* line) {
    if (line == nullptr || findLineByDotIdx(line->dot1, line->dot2) != nullptr) return false;
    lines.push_back(line);
    modified = true;
    return true;
}

// Lines naming the dot stay behind. To remove them too, call deleteLinesByPos first, because it
// needs the dot to turn the cell into an index.
bool LevelData::deleteDot(engine::Node* node, int pos) {
    auto it = dots.find(pos);
    if (it == dots.end()) return false;
    tDotData* dot = it->second;
    dots.erase(it);
    detachSprite(node, dot->sprite);
    delete dot;
    modified = true;
    return true;
}

bool LevelData::deleteLineByLine(engine::Node* node, tLineData* line) {
    if (line == nullptr) return false;
    const auto before = lines.size();
    std::erase(lines, line);
    // An unchanged size means the level does not hold this record, which is then left undeleted.
    if (lines.size() == before) return false;
    detachSprite(node, line->sprite);
    delete line;
    modified = true;
    return true;
}

bool LevelData::deleteLinesByPos(engine::Node* node, int pos) {
    const tDotData* dot = findDotByPos(pos);
    if (dot == nullptr) return false;
    const int idx = dot->idx;
    bool removed = false;
    std::vector<tLineData*> kept;
    // Surviving lines are gathered in their old order, and the swap drops the pointers to deleted
    // ones.
    kept.reserve(lines.size());
    for (tLineData* line : lines) {
        if (line->dot1 == idx || line->dot2 == idx) {
            detachSprite(node, line->sprite);
            delete line;
            removed = true;
        } else {
            kept.push_back(line);
        }
    }
    lines.swap(kept);
    if (removed) modified = true;
    return removed;
}

bool LevelData::moveDot(int oldPos, int newPos, const engine::Vec2& point) {
    auto it = dots.find(oldPos);
    if (it == dots.end()) return false;
    tDotData* dot = it->second;
    // Taking the dot out first lets it move to its own cell: the search for newPos then finds no
    // record to delete.
    dots.erase(it);
    dot->pos = newPos;
    if (dot->sprite != nullptr) dot->sprite->setPosition(point);
    auto target = dots.find(newPos);
    if (target != dots.end()) {
        delete target->second;
        target->second = dot;
    } else {
        dots[newPos] = dot;
    }
    modified = true;
    return true;
}

void LevelData::clearAll() {
    for (auto& [pos, dot] : dots) delete dot;
    dots.clear();
    for (tLineData* line : lines) delete line;
    lines.clear();
    solution.clear();
    // Assignment clears first as well, so a level just copied into counts as unmodified.
    modified = false;
}

void LevelData::removeAllChildren(engine::Node* node) {
    if (node == nullptr) return;
    for (const auto& [pos, dot] : dots) detachSprite(node, dot->sprite);
    for (const tLineData* line : lines) detachSprite(node, line->sprite);
}
