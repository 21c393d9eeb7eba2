/*
 * Turns the calls of a platform's loop into game frames: the pacer says whether a frame is due and
 * how long it is, the runner advances by that time, and the result is drawn if the surface can
 * draw. A lost context or a stopped frame loop holds back advancing, and both tick and step drain
 * the release queue on every path.
 */
#include "engine/FrameDriver.h"

#include "engine/Application.h"
#include "engine/FrameSurface.h"
#include "engine/Node.h"
#include "engine/SceneRunner.h"

namespace engine {

FrameDriver::FrameDriver(Application& app, FrameSurface& surface, SceneRunner& runner, Pacing pacing)
    : mApp(app), mSurface(surface), mRunner(runner), mPacer(pacing.step, pacing.slack),
      mDrawOnEveryCall(pacing.drawOnEveryCall) {}

bool FrameDriver::isStopped() const { return mContextLost || !mRunner.isFrameLoopRunning(); }

bool FrameDriver::tick(double now) {
    if (isStopped()) {
        // Time stands still for the game while it cannot run: nothing is owed when it resumes.
        mPacer.restart();
        // A stopped game can still be redrawn as it stands, but not while the context is lost.
        const bool drew = !mContextLost && mDrawOnEveryCall && draw();
        endCall();
        return drew;
    }
    bool drew = false;
    if (const std::optional<double> seconds = mPacer.beginFrame(now, mRunner.getFrameInterval())) {
        // Advancing comes first, so the picture shows the state after this step.
        mRunner.advance(*seconds);
        drew = draw();
    } else if (mDrawOnEveryCall) {
        drew = draw();
    }
    endCall();
    return drew;
}

double FrameDriver::waitBeforeFrame(double now) const {
    return mPacer.waitBeforeFrame(now, mRunner.getFrameInterval());
}

// Bypasses the pacer, so these frames are not counted in frameRate.
void FrameDriver::step(double seconds) {
    if (!isStopped()) {
        mRunner.advance(seconds);
        draw();
    }
    endCall();
}

bool FrameDriver::draw() {
    if (!mSurface.canDraw()) return false;
    mSurface.beforeDraw();
    mRunner.drawFrame();
    return true;
}

void FrameDriver::endCall() { Node::drainReleaseQueue(); }

void FrameDriver::enterBackground() {
    if (mInBackground) return;
    mInBackground = true;
    mApp.onEnteredBackground();
}

void FrameDriver::enterForeground() {
    if (!mInBackground) return;
    mInBackground = false;
    mApp.onEnteringForeground();
    mPacer.restart();
}

void FrameDriver::contextLost() { mContextLost = true; }

void FrameDriver::contextRestored() {
    // The objects are remade while the flag still bars drawing.
    mSurface.recreateGlObjects();
    mContextLost = false;
    mPacer.restart();
}

Image FrameDriver::screenshot(std::string& error) {
    if (mContextLost || !mSurface.canDraw()) {
        error = "the frame cannot be drawn now";
        return {};
    }
    // Draws without advancing, so a stopped frame loop does not prevent a screenshot.
    draw();
    Image image = mSurface.readPixels();
    if (image.empty()) error = "cannot read the frame back";
    return image;
}

}  // namespace engine
