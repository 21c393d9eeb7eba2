/*
 * Keeps the guide in step with the stroke. A wrong start dot or a path that strays from the
 * solution switches it off; otherwise showNextStep turns the path's length into a place in the
 * solution, looks up the dot there and pulses it under its step number. Once the guide is off,
 * showNextStep marks nothing.
 */
#include "play/SolutionPlayback.h"

#include "editor/LevelEditorLayer.h"
#include "engine/Label.h"
#include "engine/ScaleTo.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"
#include "engine/Utils.h"
#include "level/LevelData.h"
#include "play/PlayLayout.h"
#include "rules/StrokeRules.h"
#include "rules/StrokeState.h"

void SolutionPlayback::setLabels(engine::Label* stepLabel, engine::Label* startLabel) {
    mStepLabel = stepLabel;
    mStartLabel = startLabel;
}

void SolutionPlayback::stop() {
    mIsShowing = false;
    if (mStepLabel != nullptr) mStepLabel->setVisible(false);
}

void SolutionPlayback::onStrokeBegun(int dotIdx, const std::vector<int>& solution) {
    // The empty test must come first, since front() on an empty vector is undefined.
    if (mIsShowing && (solution.empty() || dotIdx != solution.front())) stop();
}

void SolutionPlayback::onStrokeMoved(const std::vector<int>& path, const std::vector<int>& solution) {
    if (mIsShowing && !StrokeRules::followsSolution(path, solution)) stop();
}

void SolutionPlayback::showNextStep(const std::vector<int>& solution, const StrokeState& stroke,
                                    const LevelData& level) {
    if (!mIsShowing) return;
    const size_t length = stroke.path().size();
    // With 2 dots in the path, drawing gives k = 3 and n = 2, the entry after them; not drawing
    // gives n = 1, the second entry.
    const size_t k = stroke.isDrawing() ? length + 1 : length;
    // Rejecting k == 0 keeps k - 1 from wrapping round, as size_t is unsigned.
    if (k == 0 || k > solution.size()) return;
    const size_t n = k - 1;
    const tDotData* dot = level.findDotByIdx(solution[n]);
    if (dot == nullptr || dot->sprite == nullptr) return;

    if (mStartLabel != nullptr) {
        // A stroke that comes back to its start hides the "S" under the step number.
        const bool backToStart = solution[n] == solution.front() && stroke.isDrawing();
        mStartLabel->setVisible(!backToStart);
    }
    if (mStepLabel != nullptr) {
        mStepLabel->setString(Utils::string_format("%d", static_cast<int>(n)));
        mStepLabel->setColor(PlayLayout::STEP_COLOR);
        mStepLabel->setPosition(LevelEditorLayer::getDotPointByPos(dot->pos));
        mStepLabel->setVisible(true);
    }
    pulse(dot->sprite, 2.0f, 0.2f);
    pulse(mStepLabel, 2.0f, 0.2f);
}

void SolutionPlayback::pulse(engine::Node* node, float scale, float halfDuration) {
    if (node == nullptr) return;
    node->runAction(engine::Sequence::create(
        {engine::ScaleTo::create(halfDuration, scale), engine::ScaleTo::create(halfDuration, 1.0f)}));
}
