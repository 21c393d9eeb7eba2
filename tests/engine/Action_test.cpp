/*
 * Checks how actions change a node over time: the easing curve, the value reached after a given
 * time, the hand-over between the steps of a sequence, and what ends a running action. Some tests
 * step a whole tree through the scheduler in fixed frames; others step a single node directly with
 * times chosen to land on a fraction of the duration.
 */
#include <gtest/gtest.h>

#include "engine/BackInOutEasing.h"
#include "engine/Call.h"
#include "engine/Delay.h"
#include "engine/MoveTo.h"
#include "engine/Node.h"
#include "engine/RotateBy.h"
#include "engine/ScaleTo.h"
#include "engine/Scheduler.h"
#include "engine/Sequence.h"

using namespace engine;

namespace {
constexpr double FRAME = 1.0 / 30.0;

void frames(Node& root, int count) {
    for (int i = 0; i < count; ++i) Scheduler::advance(root, FRAME);
}
}  // namespace

TEST(BackInOutEasing, CurveValues) {
    struct Case {
        float t;
        float expected;
    };
    // The curve mirrors around its middle, so the values at t and 1 - t add up to 1, as -0.0375
    // and 1.0375 do. It leaves the range 0 to 1 near both ends.
    const Case cases[] = {{0.0f, 0.0f}, {0.1f, -0.0375f}, {0.25f, -0.0996812f}, {0.5f, 0.5f},
                          {0.75f, 1.0996812f}, {0.9f, 1.0375f}, {1.0f, 1.0f}};
    for (const auto& c : cases) EXPECT_NEAR(BackInOutEasing::ease(c.t), c.expected, 1e-4) << "t = " << c.t;
}

TEST(Actions, ScaleUpAndBackIsOneSecondAtThirtyFrames) {
    auto root = Node::create();
    auto dot = Node::create();
    root->addChild(dot);
    dot->runAction(Sequence::create({ScaleTo::create(0.5f, 1.5f), ScaleTo::create(0.5f, 1.0f)}));

    // 0.2 s of 0.5 s is 40 % of the way from 1 to 1.5, hence 1.2.
    frames(*root, 6);  // 0.2 s
    EXPECT_NEAR(dot->getScale(), 1.2f, 1e-4);
    frames(*root, 9);  // 0.5 s: the first step ends on its last frame
    EXPECT_NEAR(dot->getScale(), 1.5f, 1e-4);
    // 0.1 s of 0.5 s is 20 % of the way back from 1.5 to 1, hence 1.4.
    frames(*root, 3);  // 0.6 s: the second step starts from 1.5
    EXPECT_NEAR(dot->getScale(), 1.4f, 1e-4);
    EXPECT_EQ(dot->getNumberOfRunningActions(), 1);
    frames(*root, 12);  // 1.0 s
    EXPECT_NEAR(dot->getScale(), 1.0f, 1e-4);
    EXPECT_EQ(dot->getNumberOfRunningActions(), 0);
}

TEST(Actions, RotateByAddsToTheStartingAngle) {
    Node arrow;
    arrow.setRotation(30);
    arrow.runAction(RotateBy::create(0.2f, 180));
    // Half of the 0.2 s turns half of 180 degrees, added to the starting 30.
    arrow.advanceTimersAndActions(0.1);
    EXPECT_NEAR(arrow.getRotation(), 120, 1e-3);
    arrow.advanceTimersAndActions(0.5);  // a long frame finishes it exactly
    EXPECT_NEAR(arrow.getRotation(), 210, 1e-3);
}

TEST(Actions, EasedMoveOvershootsBothEnds) {
    Node mark;
    mark.setPosition(0, 100);
    mark.runAction(BackInOutEasing::create(MoveTo::create(0.5f, {100, 100})));
    // The eased progress is -0.0996812, which over a distance of 100 puts x just below 0, behind
    // the start.
    mark.advanceTimersAndActions(0.125);  // a quarter
    EXPECT_NEAR(mark.getPosition().x, -9.96812f, 1e-3);
    mark.advanceTimersAndActions(0.25);  // three quarters
    EXPECT_NEAR(mark.getPosition().x, 109.96812f, 1e-3);
    mark.advanceTimersAndActions(0.125);
    EXPECT_EQ(mark.getPosition(), Vec2(100, 100));
}

TEST(Actions, DelayThenCallFiresOnTheFrameTheDelayEnds) {
    auto root = Node::create();
    int calls = 0;
    root->runAction(Sequence::create({Delay::create(0.2f), Call::create([&] { ++calls; })}));
    // Five frames make about 0.167 s, short of the delay; the sixth reaches 0.2 s. The ten after
    // that show that the call is not repeated.
    frames(*root, 5);
    EXPECT_EQ(calls, 0);
    frames(*root, 1);
    EXPECT_EQ(calls, 1);
    frames(*root, 10);
    EXPECT_EQ(calls, 1);
}

TEST(Actions, LeftoverTimeCarriesIntoTheNextStep) {
    Node node;
    node.runAction(Sequence::create({MoveTo::create(0.1f, {10, 0}), MoveTo::create(0.2f, {10, 20})}));
    // The first move uses 0.1 s of this single step. The rest is half of the second move's 0.2 s,
    // so y is halfway to 20; were the rest dropped, y would still be 0.
    node.advanceTimersAndActions(0.2);  // 0.1 s into the second step
    EXPECT_NEAR(node.getPosition().x, 10, 1e-4);
    EXPECT_NEAR(node.getPosition().y, 10, 1e-4);
}

TEST(Actions, StopAllActionsAndCleanupStopEverything) {
    auto root = Node::create();
    auto child = Node::create();
    root->addChild(child);
    root->runAction(MoveTo::create(1.0f, {100, 0}));
    child->runAction(ScaleTo::create(1.0f, 3.0f));
    frames(*root, 3);
    // No frame runs between this stop and the cleanup, so the child stays at the scale of three
    // frames: 1 + 2 * 0.1 = 1.2.
    root->stopAllActions();
    const Vec2 stoppedAt = root->getPosition();
    root->cleanup();  // reaches the child too
    frames(*root, 30);
    EXPECT_EQ(root->getPosition(), stoppedAt);
    EXPECT_NEAR(child->getScale(), 1.2f, 1e-4);
    EXPECT_EQ(child->getNumberOfRunningActions(), 0);
}

TEST(Actions, CallThatRemovesItsNodeEndsTheSequence) {
    auto root = Node::create();
    auto node = Node::create();
    root->addChild(node);
    int after = 0;
    // A raw pointer, because an owning one captured in the node's own action would keep the node
    // alive.
    Node* raw = node.get();
    node->runAction(Sequence::create({Call::create([raw] { raw->removeFromParent(true); }),
                                      Call::create([&] { ++after; })}));
    node.reset();  // only the tree and then the release queue hold it
    frames(*root, 2);
    EXPECT_EQ(after, 0);
    EXPECT_TRUE(root->getChildren().empty());
    // Lets go of the removed node here, so that it does not stay queued for the next test.
    Node::drainReleaseQueue();
}
