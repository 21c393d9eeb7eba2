/*
 * Checks the runner that owns the current scene: changing scenes at once or through a fade,
 * delivering touches, stopping the frame loop and mapping between window and design coordinates. A
 * scene is handed to the runner, frames are then stepped by hand, and timers, touch counters and
 * recorded quads show what each step did. During a fade both scenes are drawn, but time passes for
 * the incoming one alone. The frame step is 1/30 second, so a fade of 0.2 seconds lasts six
 * frames.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "EngineFixture.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "engine/View.h"

using namespace engine;

namespace {

// Counts the touches that get through to the scene, which is how a test sees that one was held
// back.
class CountingLayer : public Layer {
public:
    CountingLayer() { setTouchEnabled(true); }
    bool onTouchBegan(const Touch&) override {
        ++touches;
        return true;
    }
    int touches = 0;
};

std::shared_ptr<Scene> sceneWith(const std::string& picture) {
    auto scene = Scene::create();
    scene->addChild(Sprite::create(picture));
    return scene;
}

}  // namespace

using RunnerTest = EngineFixture;

TEST_F(RunnerTest, FadeDrawsBothScenesThenRetiresTheOldOne) {
    SceneRunner& runner = SceneRunner::current();
    auto oldScene = sceneWith("btn.png");
    int oldTimer = 0;
    oldScene->schedule("t", [&](float) { ++oldTimer; });
    runner.runWithScene(oldScene);
    std::weak_ptr<Scene> oldWatch = oldScene;
    // Leaves the runner as the owner, so the weak pointer expires when the runner lets go of the
    // scene.
    oldScene.reset();
    runFrames(1);
    EXPECT_EQ(oldTimer, 1);

    auto newScene = sceneWith("dot.png");
    int newTimer = 0;
    newScene->schedule("t", [&](float) { ++newTimer; });
    // Taken before the move below empties newScene; it serves for comparing identity.
    Scene* incoming = newScene.get();
    runner.replaceSceneWithFade(std::move(newScene), 0.2f);
    // The incoming scene counts as the running one from the start of the fade, not from its end.
    EXPECT_EQ(runner.getRunningScene(), incoming);
    EXPECT_TRUE(runner.isInTransition());

    mRenderer->clear();
    runFrames(3);  // halfway: the old scene underneath, the new one at half opacity
    ASSERT_GE(mRenderer->quads().size(), 2u);
    const auto& last = mRenderer->quads();
    // Read from the end, so that the last two quads belong to the latest frame however many were
    // recorded. Three of six frames give half of 255, which is 127.5 and rounds to 128.
    EXPECT_EQ(last[last.size() - 2].texture, "btn.png");
    EXPECT_EQ(last[last.size() - 2].color.a, 255);
    EXPECT_EQ(last.back().texture, "dot.png");
    EXPECT_EQ(last.back().color.a, 128);
    EXPECT_EQ(oldTimer, 1);  // the scene being left stands still
    EXPECT_EQ(newTimer, 3);

    runFrames(3);
    EXPECT_FALSE(runner.isInTransition());
    // The end of the fade must drop the old scene and also release it, without a call from the
    // test.
    EXPECT_TRUE(oldWatch.expired());
    mRenderer->clear();
    runner.drawFrame();
    EXPECT_EQ(mRenderer->drawLog(), (std::vector<std::string>{"quad dot.png"}));
    EXPECT_EQ(mRenderer->quads()[0].color.a, 255);
}

TEST_F(RunnerTest, TouchesDuringAFadeAreIgnored) {
    SceneRunner& runner = SceneRunner::current();
    runner.runWithScene(Scene::create());
    auto scene = Scene::create();
    auto layer = std::make_shared<CountingLayer>();
    scene->addChild(layer);
    runner.replaceSceneWithFade(scene, 0.2f);
    runner.deliverTouch(SceneRunner::TouchPhase::Began, {10, 10});
    EXPECT_EQ(layer->touches, 0);
    // Runs the fade to its end; the same touch at the same point then gets through.
    runFrames(6);
    runner.deliverTouch(SceneRunner::TouchPhase::Began, {10, 10});
    EXPECT_EQ(layer->touches, 1);
}

TEST_F(RunnerTest, ReplaceAtOnceCleansUpTheOldScene) {
    SceneRunner& runner = SceneRunner::current();
    auto first = Scene::create();
    int ticks = 0;
    first->schedule("t", [&](float) { ++ticks; });
    runner.runWithScene(first);
    runner.replaceScene(Scene::create());
    // The test still holds the first scene, so its timer is gone because of the clean-up and not
    // because the scene was destroyed.
    EXPECT_FALSE(first->isScheduled("t"));
    runFrames(2);
    EXPECT_EQ(ticks, 0);
}

TEST_F(RunnerTest, StoppedFrameLoopAdvancesAndDrawsNothing) {
    SceneRunner& runner = SceneRunner::current();
    auto scene = sceneWith("dot.png");
    int ticks = 0;
    scene->schedule("t", [&](float) { ++ticks; });
    runner.runWithScene(scene);
    runner.stopFrameLoop();
    // Compared as a difference, since frames may have been begun before the loop was stopped.
    const int framesBefore = mRenderer->framesBegun();
    runFrames(5);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(mRenderer->framesBegun(), framesBefore);
    runner.startFrameLoop();
    runFrames(1);
    EXPECT_EQ(ticks, 1);
}

TEST(View, ExactFitStretchesEachAxisOnItsOwn) {
    View view("vorda", {720, 1280});
    view.setDesignResolutionSize(480, 800, ResolutionPolicy::ExactFit);
    // 720 / 480 = 1.5 and 1280 / 800 = 1.6: the proportions are not kept, so the two factors
    // differ.
    EXPECT_FLOAT_EQ(view.getScaleX(), 1.5f);
    EXPECT_FLOAT_EQ(view.getScaleY(), 1.6f);
    struct Case {
        Vec2 frame;
        Vec2 design;
    };
    // Window y runs down and design y runs up, so y is flipped before scaling: (72, 1168) gives 72
    // / 1.5 = 48 and (1280 - 1168) / 1.6 = 70. Each pair is checked both ways.
    const Case cases[] = {{{0, 0}, {0, 800}},        // top-left pixel: top of the design space
                          {{720, 1280}, {480, 0}},   // bottom-right corner
                          {{360, 640}, {240, 400}},  // centre
                          {{72, 1168}, {48, 70}}};
    for (const auto& c : cases) {
        const Vec2 d = view.frameToDesign(c.frame);
        EXPECT_NEAR(d.x, c.design.x, 1e-3);
        EXPECT_NEAR(d.y, c.design.y, 1e-3);
        const Vec2 f = view.designToFrame(c.design);
        EXPECT_NEAR(f.x, c.frame.x, 1e-3);
        EXPECT_NEAR(f.y, c.frame.y, 1e-3);
    }
}

TEST_F(RunnerTest, VisibleSizeIsTheDesignResolution) {
    SceneRunner& runner = SceneRunner::current();
    runner.setView(std::make_unique<View>("vorda", Size{720, 1280}));
    runner.getView()->setDesignResolutionSize(480, 800, ResolutionPolicy::ExactFit);
    EXPECT_EQ(runner.getVisibleSize(), Size(480, 800));
    // A new layer takes its size from the design resolution, not from the 720 x 1280 window, so
    // the view has to be set up before layers are created.
    EXPECT_EQ(Layer::create()->getContentSize(), Size(480, 800));
}
