#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/FrameSurface.h"

namespace engine {
class Application;
class FrameDriver;
}
class HostPlatform;
class SurfaceRenderer;

// The engine's entry points on the phone (the Java host's GameSurface), which drive the engine's
// frame driver (engine::FrameDriver) with the phone's refreshes, life cycle and contexts. The host
// calls them on its GL thread, except touch and backKey, which may come from any thread and are
// queued for the next frame.
//
// - init: the writable directory, the platform language and the host's version name. Safe to call
//   again: language and version follow; after the game ended (finishGame), the next surface
//   starts it afresh.
// - surfaceCreated: a GL context is new on this thread; every GL object is (re-)created.
// - surfaceChanged: the first call after init launches the game (platform services, view at the
//   surface size, the application's start-up and its main menu); later calls re-fit the view.
// - drawFrame: runs what is queued (touches, the back key, entry points handed over from other
//   threads), steps timers and actions by the real clock in steps of the frame interval (at most
//   one step a call, so a stalled frame does not replay its backlog), and draws on every call.
// - pause / resume: the application goes to the background / comes back. No GL work.
//
// The context attributes the game asks for (red, green, blue, alpha 8 bits, depth 24, stencil 8;
// GameApplication::contextAttributes) are for the host to request when it makes its surface: the
// surface exists before this library sees it.
//
// Game state has one lock. A frame holds it from start to end; entry points that read state
// (read) take it too, so they see a state between frames. Entry points that change state (post)
// run at once on the frame thread, and are handed over to it from any other thread, in order
// with the touches: a scene is never rebuilt under a frame that is drawing it.
class GameSurface : private engine::FrameSurface {
public:
    // The application, platform and renderer must outlive the surface.
    GameSurface(engine::Application& app, HostPlatform& platform, SurfaceRenderer& renderer);
    ~GameSurface() override;

    void init(const std::string& filesDir, const std::string& language);
    void surfaceCreated();
    void surfaceChanged(int widthPx, int heightPx);
    void drawFrame();
    // action 0 began, 1 moved, 2 ended, 3 cancelled; pixels with the origin at the top left. The
    // first pointer down is the engine's single touch; other ids are ignored until it ends.
    void touch(int action, int id, float x, float y);
    void backKey();
    void pause();
    void resume();

    // Runs the task on the frame thread: now when called there (or before any frame), else at the
    // start of the next frame.
    void post(std::function<void()> task);
    // Runs the function now, under the game's lock, and returns its result.
    template <class F>
    auto read(F&& f) {
        std::lock_guard<std::recursive_mutex> lock(mGameLock);
        return f();
    }

    bool isLaunched() const { return mLaunched; }

private:
    // The surface as the frame driver sees it: it draws once the host's context has a renderer,
    // which a new context gets its GL objects back from.
    bool canDraw() const override;
    void recreateGlObjects() override;

    void launch(int widthPx, int heightPx);
    void runQueued();
    void deliverTouch(int action, int id, float x, float y, int64_t timeMillis);
    // Tells the host once when the game has ended its main loop.
    void reportEnd();
    bool onFrameThread() const;

    engine::Application& mApp;
    HostPlatform& mPlatform;
    SurfaceRenderer& mRenderer;

    std::recursive_mutex mGameLock;
    std::mutex mQueueLock;
    std::vector<std::function<void()>> mQueue;
    std::thread::id mFrameThread;

    // Made afresh by each launch.
    std::unique_ptr<engine::FrameDriver> mDriver;
    std::string mFilesDir;
    bool mInitialised = false;
    bool mLaunched = false;
    bool mLaunchedBefore = false;
    bool mPaused = false;  // as the host last said, launched or not
    bool mEndReported = false;
    int mTouchId = -1;
};
