#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "level/LevelData.h"

class StrokeSolver;

// Whether a level can be solved, found out without holding up a frame: the stored solution is
// replayed through the stroke rules at once (quick), and only when it does not clear the level a
// bounded search for another stroke runs, in slices that the caller advances frame by frame. The
// level is copied, so the caller may go on changing its own.
class SolvabilityCheck {
public:
    enum Status {
        STATUS_EMPTY,        // no dot or no line: nothing to say
        STATUS_CHECKING,     // the search is still running
        STATUS_SOLVABLE,     // the stored solution clears the level
        STATUS_STALE,        // the stored solution does not, but the search found a stroke that does
        STATUS_NO_SOLUTION,  // the stored solution does not, and the search found none within its budget
    };

    // Positions the whole search may visit (shared among the start dots), and moves one slice may
    // try: a slice takes a few milliseconds of a frame's 33, the whole search about a second of
    // work spread over frames.
    static constexpr uint64_t SEARCH_BUDGET = 1000000;
    static constexpr uint64_t SLICE_MOVES = 5000;

    explicit SolvabilityCheck(const LevelData& level, uint64_t searchBudget = SEARCH_BUDGET);
    ~SolvabilityCheck();
    SolvabilityCheck(const SolvabilityCheck&) = delete;
    SolvabilityCheck& operator=(const SolvabilityCheck&) = delete;

    // One slice of the search (nothing once it is over).
    Status advance(uint64_t moves = SLICE_MOVES);
    // The rest of the search at once.
    Status finish();
    Status status() const { return mStatus; }
    // Whether the level came with a stored solution at all (a new level has none).
    bool hasStoredSolution() const { return mHasStoredSolution; }
    bool isDone() const { return mStatus != STATUS_CHECKING; }

    // The stroke that hints and guided solutions follow: the stored solution when it clears the
    // level, else the stroke found; empty while checking and when none was found.
    const std::vector<int>& solution() const { return mSolution; }

private:
    Status mStatus = STATUS_EMPTY;
    bool mHasStoredSolution = false;
    std::unique_ptr<StrokeSolver> mSolver;
    std::vector<int> mSolution;
};
