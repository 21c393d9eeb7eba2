#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Mat4.h"
#include "engine/TouchDispatcher.h"
#include "engine/Vec2.h"
#include "engine/View.h"

namespace engine {

class Scene;

// Runs the scenes: holds the running scene (and during a fade the one being left), the view, the
// frame interval and the switches of the main loop, and makes the frames. One frame: deliver the
// queued input, advance the fade, the timers and the actions by the frame's time, draw, then empty
// the node release queue.
class SceneRunner {
public:
    // The process-wide scene runner.
    static SceneRunner& current();
    // Drops the scenes, the view, queued input and every setting (for tests and fresh runs).
    void reset();

    // The view, created by the platform backend (or by start-up when there is none yet).
    View* getView() const { return mView.get(); }
    void setView(std::unique_ptr<View> view) { mView = std::move(view); }
    // The part of the design space that shows: all of it under exact fit. 480 x 800 without a view.
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const { return {}; }
    float getContentScaleFactor() const { return mContentScaleFactor; }
    void setContentScaleFactor(float factor) { mContentScaleFactor = factor > 0.0f ? factor : 1.0f; }
    double getFrameInterval() const { return mFrameInterval; }
    void setFrameInterval(double seconds) { mFrameInterval = seconds > 0.0 ? seconds : 1.0 / 60.0; }
    bool isStatisticsShown() const { return mStatisticsShown; }
    void setStatisticsShown(bool shown) { mStatisticsShown = shown; }

    // Scenes. The running scene is the one new input goes to; replacing it cleans up the scene
    // left (its actions and timers stop) and releases it after the frame.
    void runWithScene(std::shared_ptr<Scene> scene);
    void replaceScene(std::shared_ptr<Scene> scene);
    // The new scene runs at once and fades in over the old one, which stands still and draws
    // beneath it until the fade ends. Input is ignored during the fade.
    void replaceSceneWithFade(std::shared_ptr<Scene> scene, float duration);
    Scene* getRunningScene() const { return mRunning.get(); }
    Scene* getOutgoingScene() const { return mOutgoing.get(); }
    bool isInTransition() const { return mOutgoing != nullptr; }

    // The frame loop. One frame: advance, draw if it advanced, then empty the release queue.
    void frame(double dt);
    // The first part of a frame: delivers the queued input and advances the fade, the timers and
    // the actions by `dt`. Does nothing, and returns false, while the frame loop is stopped.
    bool advance(double dt);
    // Draws the scenes as they are now through Renderer::current(), advancing nothing.
    void drawFrame();
    uint64_t getFrameCount() const { return mFrameCount; }
    // Going to the background stops the frames (frame() then does nothing); coming back resumes.
    void stopFrameLoop() { mFrameLoopRunning = false; }
    void startFrameLoop() { mFrameLoopRunning = true; }
    bool isFrameLoopRunning() const { return mFrameLoopRunning; }
    // Asks the platform's main loop to end after the current frame.
    void endMainLoop() { mMainLoopEnded = true; }
    bool isMainLoopEnded() const { return mMainLoopEnded; }

    // Input, in design units (see View::frameToDesign).
    enum class TouchPhase { Began, Moved, Ended, Cancelled };
    // `timeMillis` is when the event happened on the backend's event clock; without it, the
    // engine clock's reading at the call (which, for a queued touch, is when it arrived).
    // Delivered at the start of the next frame, in order.
    void queueTouch(TouchPhase phase, const Vec2& location);
    void queueTouch(TouchPhase phase, const Vec2& location, int64_t timeMillis);
    // Delivered now to the running scene. Locations are bounded to the visible size (see
    // TouchDispatcher).
    void deliverTouch(TouchPhase phase, const Vec2& location);
    void deliverTouch(TouchPhase phase, const Vec2& location, int64_t timeMillis);
    // The engine clock in milliseconds: the event time of touches that bring none.
    static int64_t clockMillis();
    TouchDispatcher& getTouchDispatcher() { return mTouches; }

    // The model-view matrix stack of the current renderer.
    void pushModelViewMatrix();
    void popModelViewMatrix();
    void loadModelViewMatrix(const Mat4& m);

private:
    void retire(std::shared_ptr<Scene> scene);
    void finishFade();

    std::unique_ptr<View> mView;
    float mContentScaleFactor = 1.0f;
    double mFrameInterval = 1.0 / 60.0;
    bool mStatisticsShown = false;
    std::shared_ptr<Scene> mRunning;
    std::shared_ptr<Scene> mOutgoing;
    double mFadeDuration = 0.0;
    double mFadeElapsed = 0.0;
    uint64_t mFrameCount = 0;
    bool mFrameLoopRunning = true;
    bool mMainLoopEnded = false;
    struct QueuedTouch {
        TouchPhase phase;
        Vec2 location;
        int64_t timeMillis;
    };
    std::vector<QueuedTouch> mQueuedTouches;
    TouchDispatcher mTouches;
};

}  // namespace engine
