#pragma once

#include <vector>

namespace engine {
class Label;
class Node;
}  // namespace engine

class LevelData;
class StrokeState;

// The guided solution: while it plays, each dot the stroke should reach next pulses under its step
// number, and the guide stops as soon as the stroke leaves the solution. The labels are the play
// layer's children; this only moves them and shows or hides them.
class SolutionPlayback {
public:
    // The step number's label, and the start's "S", which a stroke back at its start hides.
    void setLabels(engine::Label* stepLabel, engine::Label* startLabel);

    bool isShowing() const { return mIsShowing; }
    void start() { mIsShowing = true; }
    void stop();
    // A stroke begun on a dot: the guide goes on only when that dot is where the solution starts.
    void onStrokeBegun(int dotIdx, const std::vector<int>& solution);
    // A stroke that went on: the guide goes on only while the path follows the solution.
    void onStrokeMoved(const std::vector<int>& path, const std::vector<int>& solution);
    // Marks the dot the stroke should reach next.
    void showNextStep(const std::vector<int>& solution, const StrokeState& stroke, const LevelData& level);

    // Grows the node to scale and back, each way in halfDuration.
    static void pulse(engine::Node* node, float scale, float halfDuration);

private:
    bool mIsShowing = false;
    engine::Label* mStepLabel = nullptr;
    engine::Label* mStartLabel = nullptr;
};
