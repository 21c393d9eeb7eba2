/*
 * Drives the game one frame at a time and owns the change from one scene to the next. Touches wait
 * in a queue until advance() hands them to the running scene; the fade and that scene's timers
 * then move on by the same dt, and drawFrame() shows the result. A scene that has been left goes
 * through retire() into the node release queue, which frame() empties last, so a callback may
 * replace the very scene it runs in.
 */
#include "engine/SceneRunner.h"

#include <algorithm>

#include "engine/Clock.h"
#include "engine/Node.h"
#include "engine/RenderPass.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"

namespace engine {

SceneRunner& SceneRunner::current() {
    // Never destroyed. At exit C++ destroys statics in an order no one chose: a runner destroyed
    // then would tear down its scenes (their destructors read the clock, release textures, call
    // the host) after those services are gone. The platforms tear down in their own order when
    // the game ends (DesktopLauncher::shutDown, JNI_OnUnload); a process ended in any other way
    // (a phone killing it, a VM exiting) leaves everything to the system.
    static auto* const runner = new SceneRunner();
    return *runner;
}

void SceneRunner::reset() {
    if (mOutgoing) retire(std::move(mOutgoing));
    if (mRunning) retire(std::move(mRunning));
    // Scenes retired just above would otherwise wait for the next frame; draining here destroys
    // what the queue alone still holds while the view exists.
    Node::drainReleaseQueue();
    mView.reset();
    mContentScaleFactor = 1.0f;
    mFrameInterval = 1.0 / 60.0;
    mStatisticsShown = false;
    mFadeDuration = mFadeElapsed = 0.0;
    mFrameCount = 0;
    mFrameLoopRunning = true;
    mMainLoopEnded = false;
    mQueuedTouches.clear();
    mTouches.reset();
}

Size SceneRunner::getVisibleSize() const {
    return mView ? mView->getDesignResolutionSize() : Size{480.0f, 800.0f};
}

// Cleans up at once but only queues the release, because the call may come from a handler or timer
// of this very scene, whose destructor must not run beneath it.
void SceneRunner::retire(std::shared_ptr<Scene> scene) {
    if (!scene) return;
    scene->cleanup();
    Node::releaseLater(std::move(scene));
}

void SceneRunner::runWithScene(std::shared_ptr<Scene> scene) { replaceScene(std::move(scene)); }

void SceneRunner::replaceScene(std::shared_ptr<Scene> scene) {
    if (!scene || scene == mRunning) return;
    finishFade();
    retire(std::move(mRunning));
    mRunning = std::move(scene);
    mTouches.reset();
}

void SceneRunner::replaceSceneWithFade(std::shared_ptr<Scene> scene, float duration) {
    if (!scene || scene == mRunning) return;
    if (duration <= 0.0f || !mRunning) {
        replaceScene(std::move(scene));
        return;
    }
    // A fade begun during another ends the first one early: with A fading to B, a request for C
    // retires A, then B becomes the outgoing scene.
    finishFade();
    // Not cleaned up yet: the old scene stands still because advance() steps only mRunning, and
    // finishFade() retires it later.
    mOutgoing = std::move(mRunning);
    mRunning = std::move(scene);
    mFadeDuration = duration;
    mFadeElapsed = 0.0;
    mTouches.reset();
}

void SceneRunner::finishFade() {
    if (mOutgoing) retire(std::move(mOutgoing));
    mOutgoing.reset();
}

void SceneRunner::frame(double dt) {
    if (advance(dt)) drawFrame();
    Node::drainReleaseQueue();
}

bool SceneRunner::advance(double dt) {
    // While stopped, queued touches stay queued and the frame count holds, though frame() still
    // drains the release queue.
    if (!mFrameLoopRunning) return false;
    ++mFrameCount;
    std::vector<QueuedTouch> touches;
    // Swapping first lets a touch handler queue more touches without disturbing the loop below;
    // those wait for the next frame.
    touches.swap(mQueuedTouches);
    for (const auto& t : touches) deliverTouch(t.phase, t.location, t.timeMillis);
    if (mOutgoing) {
        mFadeElapsed += dt;
        // The small tolerance absorbs rounding: ten steps of 0.1 add up to just under 1.0, and a
        // one-second fade would otherwise need an eleventh frame.
        if (mFadeElapsed + 1e-6 >= mFadeDuration) finishFade();
    }
    if (mRunning) {
        // A timer or action may replace the scene or call reset(), which drains the release queue;
        // this reference keeps the scene alive until the step returns.
        std::shared_ptr<Scene> keep = mRunning;
        Scheduler::advance(*keep, dt);
    }
    return true;
}

void SceneRunner::drawFrame() {
    Renderer& renderer = Renderer::current();
    renderer.beginFrame({0, 0, 0, 255});
    renderer.loadMatrix(Mat4::identity());
    RenderPass pass(renderer);
    if (mOutgoing) {
        renderer.setOpacityFactor(1.0f);
        mOutgoing->visit(pass, Mat4::identity());
        // A quarter of a second into a one-second fade, the new scene is drawn at factor 0.25 over
        // the old one at 1.
        const double t = mFadeDuration > 0.0 ? mFadeElapsed / mFadeDuration : 1.0;
        renderer.setOpacityFactor(static_cast<float>(std::clamp(t, 0.0, 1.0)));
    }
    if (mRunning) mRunning->visit(pass, Mat4::identity());
    renderer.setOpacityFactor(1.0f);
    renderer.endFrame();
}

int64_t SceneRunner::clockMillis() { return Clock::current().nowMicros() / 1000; }

void SceneRunner::queueTouch(TouchPhase phase, const Vec2& location) {
    queueTouch(phase, location, clockMillis());
}

void SceneRunner::queueTouch(TouchPhase phase, const Vec2& location, int64_t timeMillis) {
    mQueuedTouches.push_back({phase, location, timeMillis});
}

void SceneRunner::deliverTouch(TouchPhase phase, const Vec2& location) {
    deliverTouch(phase, location, clockMillis());
}

void SceneRunner::deliverTouch(TouchPhase phase, const Vec2& location, int64_t timeMillis) {
    if (!mRunning || mOutgoing) return;
    std::shared_ptr<Scene> keep = mRunning;
    mTouches.setArea(getVisibleSize());
    switch (phase) {
        case TouchPhase::Began: mTouches.touchBegan(*keep, location, timeMillis); break;
        case TouchPhase::Moved: mTouches.touchMoved(*keep, location, timeMillis); break;
        case TouchPhase::Ended: mTouches.touchEnded(*keep, location, timeMillis); break;
        case TouchPhase::Cancelled: mTouches.touchCancelled(*keep); break;
    }
}

void SceneRunner::pushModelViewMatrix() { Renderer::current().pushMatrix(); }

void SceneRunner::popModelViewMatrix() { Renderer::current().popMatrix(); }

void SceneRunner::loadModelViewMatrix(const Mat4& m) { Renderer::current().loadMatrix(m); }

}  // namespace engine
