#pragma once

#include <optional>
#include <string>

#include "engine/FramePacer.h"
#include "engine/Image.h"

namespace engine {

class Application;
class FrameSurface;
class SceneRunner;

// The frame loop that every platform drives: the window and the web page on their real clocks,
// the phone on its screen's refreshes, a headless run on its virtual clock. The platform tells it
// when its loop comes round and what happens to the application and its surface; the driver
// decides whether a frame is due, advances the scenes by the frame's time, draws them, and after
// every call empties the node release queue, so nodes removed during it are destroyed between
// frames and never under one.
//
// It keeps the application's life cycle: going to the background and coming back are told to the
// application once each, however often the platform reports them, and the time spent away is not
// played back. While the frame loop is stopped (the game stops it in the background) no frame
// advances anything. After the platform lost the GL context nothing is drawn until a new one is
// there, whose GL objects the surface then makes again.
class FrameDriver {
public:
    // How a platform's loop comes round, and so how its frames are paced.
    struct Pacing {
        FramePacer::Step step;
        // How early a due frame may come (see FramePacer).
        double slack;
        // The back buffer is undefined after a swap, so every call draws, due or not.
        bool drawOnEveryCall;
    };
    // A loop that sleeps until the next frame is due: the time that passed, to within half a
    // millisecond.
    static constexpr Pacing SLEEPING_LOOP{FramePacer::Step::TimePassed, 0.0005, false};
    // The browser's animation frames: a quarter of a 60 Hz refresh early is on time, so a 1/30 s
    // interval takes every second refresh instead of slipping to every third.
    static constexpr Pacing ANIMATION_FRAMES{FramePacer::Step::TimePassed, 0.004, false};
    // A phone's refreshes, each of which must draw: steps of one frame interval.
    static constexpr Pacing REFRESHES{FramePacer::Step::OneInterval, 0.0005, true};

    FrameDriver(Application& app, FrameSurface& surface, SceneRunner& runner, Pacing pacing);

    // The platform's loop has come round at `now` (seconds on its clock): runs the frame that is
    // due, if any. True when the scenes were drawn.
    bool tick(double now);
    // How long a sleeping loop waits before its next call of tick.
    double waitBeforeFrame(double now) const;
    // One frame that advances the scenes by `seconds`, whatever the clock says (a virtual clock's
    // frames). Nothing advances while the frame loop is stopped.
    void step(double seconds);
    // Whether frames advance nothing now: the frame loop is stopped, or the context is lost.
    bool isStopped() const;

    void enterBackground();
    void enterForeground();
    bool isInBackground() const { return mInBackground; }

    void contextLost();
    void contextRestored();
    bool isContextLost() const { return mContextLost; }

    // The scenes drawn as they are now and read back; empty, with the reason, when they cannot be.
    Image screenshot(std::string& error);

    std::optional<double> frameRate(double now) { return mPacer.frameRate(now); }

private:
    bool draw();
    void endCall();

    Application& mApp;
    FrameSurface& mSurface;
    SceneRunner& mRunner;
    FramePacer mPacer;
    bool mDrawOnEveryCall;
    bool mInBackground = false;
    bool mContextLost = false;
};

}  // namespace engine
