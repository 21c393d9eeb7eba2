#pragma once

#include <span>
#include <vector>

#include "level/LevelData.h"
#include "rules/StrokeRules.h"

enum StepOutcome {
    STEP_UNREACHABLE = 0,  // no stroke, no dot, the current dot or no joining line
    STEP_REFUSED = 1,      // a usable line joins the dots but its rules refuse this move
    STEP_ACCEPTED = 2,
    STEP_USED_UP = 3,      // the line that joins the dots has had all its passes
};

// What one move of the stroke did.
struct tStrokeStep {
    StepOutcome outcome = STEP_UNREACHABLE;
    tDotData* dot = nullptr;          // the dot reached (it is now the path's last entry)
    tLineData* line = nullptr;        // the line passed
    tLineData* closedLine = nullptr;  // the X line used up by passing its O line
    tDotEffect effect;                // what the reached dot did
    std::span<const tFlip> flipped;   // the direction lines it flipped; valid until the next call
    bool completed = false;           // the path now holds every pass of the level
};

// One stroke over a level: the dot it continues from and the path of dots reached. The level's
// lines carry the stroke's passes and changed states, so the play scene draws them as they are.
// Every accepted move can be taken back with `undo`, which lets a solver walk all strokes over one
// level without copying it; stepping allocates only while the path and the journal grow past the
// room reserved at `begin`.
class StrokeState {
public:
    explicit StrokeState(LevelData& level) : mLevel(&level) {}

    // Starts a stroke on a dot of any type; the start dot has no effect. Refused while a stroke
    // is in progress or for no dot. The previous path is dropped; the lines are left as they are
    // (restore them first for a fresh attempt).
    bool begin(tDotData* dot);

    // Moves the stroke from the current dot to the given one, applying the line rules and then
    // the reached dot's effect.
    tStrokeStep moveTo(tDotData* dot);

    // Takes back the last accepted move (or the start, back to no stroke). False when nothing is
    // left to take back.
    bool undo();

    // Ends the stroke but keeps the path (a clear or a loss); the lines keep their state.
    void stop() { mCurrent = nullptr; }
    // Ends the stroke and empties the path; the lines keep their state.
    void clear();

    // A move along a line that does not let it pass (its rules, or no passes left): the player is
    // shown these alike.
    static bool isRefusal(StepOutcome outcome) { return outcome == STEP_REFUSED || outcome == STEP_USED_UP; }

    bool isDrawing() const { return mCurrent != nullptr; }
    // The dot the stroke continues from: after a warp the partner, which is not in the path.
    tDotData* current() const { return mCurrent; }
    const std::vector<int>& path() const { return mPath; }
    bool isComplete() const { return StrokeRules::isComplete(*mLevel, static_cast<int>(mPath.size())); }
    LevelData& level() const { return *mLevel; }

private:
    // Enough to take one accepted move back.
    struct tUndoRecord {
        tDotData* previous = nullptr;
        tLineData* line = nullptr;
        tLineData* closedLine = nullptr;
        tLineData* swappedO = nullptr;
        tLineData* swappedX = nullptr;
        size_t flipsBegin = 0;
    };

    LevelData* mLevel;
    tDotData* mCurrent = nullptr;
    std::vector<int> mPath;
    std::vector<tUndoRecord> mJournal;
    std::vector<tFlip> mFlips;
};
