/*
 * Settles a level's status in two stages. The constructor replays the stored solution and finishes
 * there if it clears the level; otherwise it sets up a solver, which advance drives slice by slice
 * until a result replaces STATUS_CHECKING.
 */
#include "rules/SolvabilityCheck.h"

#include "rules/LevelChecker.h"
#include "rules/StrokeSolver.h"

SolvabilityCheck::SolvabilityCheck(const LevelData& level, uint64_t searchBudget)
    : mHasStoredSolution(!level.getSolution().empty()) {
    // Without a line there is no stroke to speak of.
    if (level.getDots().empty() || level.getLines().empty()) return;
    if (LevelChecker::replaySolution(level).empty()) {
        mStatus = STATUS_SOLVABLE;
        mSolution = level.getSolution();
        return;
    }
    mStatus = STATUS_CHECKING;
    mSolver = std::make_unique<StrokeSolver>(level);
    mSolver->beginSearch(searchBudget);
}

SolvabilityCheck::~SolvabilityCheck() = default;

SolvabilityCheck::Status SolvabilityCheck::advance(uint64_t moves) {
    // The solver exists only while checking, so this test also guards the pointer below.
    if (mStatus != STATUS_CHECKING) return mStatus;
    switch (mSolver->searchSome(moves)) {
        case StrokeSolver::SEARCH_RUNNING: return mStatus;
        case StrokeSolver::SEARCH_FOUND:
            mStatus = STATUS_STALE;
            // The stroke is stored before the reset below destroys the solver.
            mSolution = mSolver->foundStroke();
            break;
        case StrokeSolver::SEARCH_NONE:
        // Running out of budget counts as no solution, though one may exist.
        case StrokeSolver::SEARCH_GAVE_UP: mStatus = STATUS_NO_SOLUTION; break;
    }
    // The search's copy of the level is no longer needed.
    mSolver.reset();
    return mStatus;
}

SolvabilityCheck::Status SolvabilityCheck::finish() {
    while (mStatus == STATUS_CHECKING) advance(UINT64_MAX);
    return mStatus;
}
