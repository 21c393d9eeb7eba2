/*
 * Checks node timers by stepping a tree of nodes through frames of a fixed length, with no window
 * or runner. A timer is stored on its node under a key, and each step walks down from the root, so
 * a node outside the tree gets no time. Callbacks may cancel timers or remove their own node in
 * the middle of a step.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Node.h"
#include "engine/Scheduler.h"

using namespace engine;

namespace {
constexpr double FRAME = 1.0 / 30.0;

void frames(Node& root, int count) {
    for (int i = 0; i < count; ++i) Scheduler::advance(root, FRAME);
}
}  // namespace

TEST(Scheduler, IntervalTimerRunsOncePerInterval) {
    auto root = Node::create();
    std::vector<float> elapsed;
    root->schedule("tick", [&](float dt) { elapsed.push_back(dt); }, 0.25f);
    // The interval is 7.5 frames, so the time left over must be carried on: runs fall on frames 8,
    // 15, 23 and 30. Starting from zero after each run would give three. The callback receives the
    // interval, not the time since its last run.
    frames(*root, 30);
    ASSERT_EQ(elapsed.size(), 4u);
    EXPECT_FLOAT_EQ(elapsed[0], 0.25f);
}

TEST(Scheduler, EveryFrameTimerAndOneShotTimer) {
    auto root = Node::create();
    int everyFrame = 0;
    int once = 0;
    root->schedule("frame", [&](float) { ++everyFrame; });
    root->scheduleOnce("tap", [&](float) { ++once; }, 0.2f);
    // 0.2 seconds are six frames: five must not be enough and the sixth must fire.
    frames(*root, 5);
    EXPECT_EQ(once, 0);
    EXPECT_TRUE(root->isScheduled("tap"));
    frames(*root, 1);
    EXPECT_EQ(once, 1);
    EXPECT_FALSE(root->isScheduled("tap"));
    frames(*root, 10);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(everyFrame, 16);
}

TEST(Scheduler, TimerCanUnscheduleItselfAndOthers) {
    auto root = Node::create();
    int mine = 0, other = 0;
    root->schedule("mine", [&](float) {
        ++mine;
        root->unschedule("mine");
        // Both timers fall due in the same step, on the third frame, so a timer cancelled by an
        // earlier callback must be skipped even though its time has come.
        root->unschedule("other");
    }, 0.1f);
    root->schedule("other", [&](float) { ++other; }, 0.1f);
    frames(*root, 30);
    EXPECT_EQ(mine, 1);
    EXPECT_EQ(other, 0);
}

TEST(Scheduler, SchedulingAKeyAgainRestartsIt) {
    auto root = Node::create();
    int first = 0, second = 0;
    root->scheduleOnce("tap", [&](float) { ++first; }, 0.2f);
    frames(*root, 3);
    root->scheduleOnce("tap", [&](float) { ++second; }, 0.2f);
    // Eight frames after the first call the old timer would have fired; the new one needs six of
    // its own, so it fires on the next frame.
    frames(*root, 5);
    EXPECT_EQ(first + second, 0);
    frames(*root, 1);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST(Scheduler, RemovalWithCleanupStopsTheSubtreeAndWithoutKeepsIt) {
    auto root = Node::create();
    auto dialog = Node::create();
    auto label = Node::create();
    dialog->addChild(label);
    root->addChild(dialog);
    int dialogTicks = 0, labelTicks = 0;
    dialog->schedule("finish", [&](float) { ++dialogTicks; }, 0.1f);
    label->schedule("blink", [&](float) { ++labelTicks; }, 0.1f);

    // The clean-up must also reach the label, which is a child of the dialog and was not removed
    // itself.
    dialog->removeFromParent(true);
    EXPECT_FALSE(dialog->isScheduled("finish"));
    EXPECT_FALSE(label->isScheduled("blink"));

    auto kept = Node::create();
    root->addChild(kept);
    int keptTicks = 0;
    kept->schedule("t", [&](float) { ++keptTicks; }, 0.1f);
    kept->removeFromParent(false);
    EXPECT_TRUE(kept->isScheduled("t"));
    root->addChild(kept);  // back in the tree, the timer goes on
    frames(*root, 3);
    EXPECT_EQ(keptTicks, 1);
    EXPECT_EQ(dialogTicks + labelTicks, 0);
    // The queue is shared by all nodes, so it is emptied here and removed ones do not linger into
    // the next test.
    Node::drainReleaseQueue();
}

TEST(Scheduler, CallbackRemovingItsNodeDuringTheStepIsSafe) {
    auto root = Node::create();
    auto toast = Node::create();
    root->addChild(toast);
    Node* raw = toast.get();
    int runs = 0;
    // After cancelling its own timer the callback still reads `raw`, so both callback and node
    // have to outlive the call. It fires at frame 30, and the 30 frames after that would show a
    // second run.
    toast->schedule("finish", [raw, &runs](float) {
        ++runs;
        raw->unschedule("finish");
        raw->removeFromParent(true);
    }, 1.0f);
    toast.reset();
    frames(*root, 60);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(root->getChildren().empty());
    Node::drainReleaseQueue();
}
