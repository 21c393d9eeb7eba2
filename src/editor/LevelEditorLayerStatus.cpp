// The editor's status line: whether the level on the canvas can be solved, worked out after each
// edit by replaying the stored solution and, when that no longer clears the level, by a bounded
// search that runs one slice a frame, so that no frame waits for it.

#include "app/MyGame.h"
#include "editor/LevelEditorLayer.h"
#include "engine/Label.h"

namespace {

struct tStatusLook {
    const char* key;
    engine::Color3B color;
};

tStatusLook lookOf(const SolvabilityCheck& check) {
    SolvabilityCheck::Status status = check.status();
    // A level that never had a solution stored (a new one) has none that could stop fitting.
    if (status == SolvabilityCheck::STATUS_STALE && !check.hasStoredSolution()) status = SolvabilityCheck::STATUS_SOLVABLE;
    switch (status) {
        case SolvabilityCheck::STATUS_CHECKING: return {"msg_status_checking", {120, 120, 120}};
        case SolvabilityCheck::STATUS_SOLVABLE: return {"msg_status_solvable", {0, 150, 60}};
        case SolvabilityCheck::STATUS_STALE: return {"msg_status_solution_stale", {210, 120, 0}};
        case SolvabilityCheck::STATUS_NO_SOLUTION: return {"msg_status_no_solution", {210, 30, 30}};
        case SolvabilityCheck::STATUS_EMPTY: break;
    }
    return {nullptr, {0, 0, 0}};
}

bool hasDotWithoutLine(const LevelData& level) {
    for (const auto& [pos, dot] : level.getDots())
        if (level.getLineCntByDot(dot) == 0) return true;
    return false;
}

}  // namespace

SolvabilityCheck::Status LevelEditorLayer::finishSolvability() {
    if (mSolvabilityStale || !mSolvability) {
        mSolvabilityStale = false;
        mSolvability = std::make_unique<SolvabilityCheck>(mLevelData);
    }
    return mSolvability->finish();
}

void LevelEditorLayer::updateSolvability() {
    if (mSolvabilityStale) {
        mSolvabilityStale = false;
        mSolvability = std::make_unique<SolvabilityCheck>(mLevelData);
    }
    if (!mSolvability) return;
    mSolvability->advance();
    if (mStatusLabel == nullptr) return;
    tStatusLook look = lookOf(*mSolvability);
    // A dot without a line leaves the level solvable (the stroke never needs it) but is surely a
    // slip, which the save check names too.
    const bool solvable = mSolvability->status() == SolvabilityCheck::STATUS_SOLVABLE ||
                          mSolvability->status() == SolvabilityCheck::STATUS_STALE;
    if (solvable && hasDotWithoutLine(mLevelData)) look = {"msg_status_dot_without_line", {210, 120, 0}};
    mStatusLabel->setVisible(look.key != nullptr);
    if (look.key == nullptr) return;
    mStatusLabel->setString(MyGame::getResString(look.key, ""));
    mStatusLabel->setColor(look.color);
}
