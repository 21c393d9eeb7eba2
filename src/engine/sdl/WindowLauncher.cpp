/*
 * Runs the game in an SDL window on the real clock. bringUpPlatform has to succeed before runLoop,
 * which uses the window and renderer made there. Each pass of the loop plays the script lines that
 * are due, drains SDL's events, and then lets the frame driver decide between sleeping, idling and
 * drawing. The picture's rectangle, derived from the output size and the design size, serves both
 * drawing and the translation of touches, so a size change has to refresh both.
 */
#include "engine/sdl/WindowLauncher.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "engine/Application.h"
#include "engine/AudioEngine.h"
#include "engine/Clock.h"
#include "engine/FrameDriver.h"
#include "engine/SceneRunner.h"
#include "engine/SilentAudioEngine.h"
#include "engine/View.h"
#include "engine/WindowShape.h"
#include "engine/gles/GlesRenderer.h"
#include "engine/headless/HeadlessRunner.h"
#include "engine/headless/ScriptParser.h"
#include "engine/headless/ScriptPlayer.h"
#include "engine/headless/ScriptSource.h"
#include "engine/sdl/MixerAudioEngine.h"
#include "engine/sdl/SdlInputTranslator.h"
#include "engine/sdl/SdlWindow.h"

namespace engine {

namespace {
// Seconds from SDL's high-resolution counter. Its starting point is arbitrary, so only differences
// between two readings mean anything.
double secondsNow() {
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}
}  // namespace

WindowLauncher::WindowLauncher(Application& app, LaunchOptions options) : DesktopLauncher(app, std::move(options)) {}

// A virtual call in a destructor runs this class's own version. It copes with a shutdown that has
// already happened, since the window is then null and the flag is down.
WindowLauncher::~WindowLauncher() { shutDownPlatform(); }

bool WindowLauncher::bringUpPlatform(std::string& error) {
    Clock::install(std::make_unique<RealClock>());
    if (!SdlWindow::initVideo(false, error)) return false;
    // Set before the window is opened, so that shutDownPlatform still quits SDL when opening
    // fails.
    mVideoUp = true;
    mWindow = SdlWindow::open("vorda", mOptions.frame, false, mApp.contextAttributes(), error);
    if (!mWindow) return false;
    // The renderer draws into the window's context, so it can only be made once the window is
    // open.
    installRenderer(mWindow->createRenderer(mOptions.frame));
    auto mixer = std::make_unique<MixerAudioEngine>();
    if (mixer->isOpen()) {
        AudioEngine::install(std::move(mixer));
    } else {
        // A missing sound device does not fail the start: the player gets a message and a silent
        // engine, and the method still returns true.
        complain("no sound device (" + mixer->openError() + "); sound is off");
        AudioEngine::install(std::make_unique<SilentAudioEngine>(true));
    }
    return true;
}

// Until there is a window, the requested frame size stands in for the drawable.
Size WindowLauncher::drawableSize() const { return mWindow ? mWindow->getDrawableSize() : mOptions.frame; }

void WindowLauncher::shutDownPlatform() {
    // The window goes first, while SDL is still up; the flag keeps a second call from quitting SDL
    // again.
    mWindow.reset();
    if (mVideoUp) {
        SDL_Quit();
        mVideoUp = false;
    }
}

bool WindowLauncher::readScriptLines(std::vector<std::string>& lines) const {
    ScriptSource source;
    if (!openScript(source)) return false;
    // The source reports the end of the script and a read error alike by giving no more lines, so
    // the error has to be checked after the loop. On failure the lines read so far remain in the
    // vector.
    for (std::string line; source.next(line);) lines.push_back(line);
    if (source.error().empty()) return true;
    complain("the script " + mOptions.scriptPath + ": " + source.error());
    return false;
}

int WindowLauncher::runLoop() {
    SceneRunner& runner = SceneRunner::current();
    // A script drives the window as it drives a headless run, between the frames of the real
    // clock. The window stays open after the last line; `quit` closes it.
    std::vector<std::string> scriptLines;
    // The whole script is read before the loop starts, so an unreadable one ends the run with 2
    // before any of its lines has run.
    if (!mOptions.scriptPath.empty() && !readScriptLines(scriptLines)) return 2;
    FrameDriver driver(mApp, surface(), runner, FrameDriver::SLEEPING_LOOP);
    HeadlessRunner script(runner);
    prepareScript(script, driver);
    size_t nextLine = 0;
    ScriptPlayer player(
        script,
        [&](std::string& line) {
            // Returning false tells the player that there is no further line.
            if (nextLine >= scriptLines.size()) return false;
            line = scriptLines[nextLine++];
            return true;
        },
        ScriptPlayer::Timing::Real);

    SdlInputTranslator input;
    WindowState window;
    window.size = mWindow->getWindowSize();
    // A frame taller than the screen (the phone's 800 on a small laptop) starts at what fits.
    const Size fitted = WindowShape::fitWithin(window.size, mWindow->getUsableArea(), designSize());
    if (!(fitted == window.size)) {
        SDL_SetWindowSize(mWindow->handle(), static_cast<int>(fitted.width), static_cast<int>(fitted.height));
        // Recorded at once, because keepShape measures the next resize against this size.
        window.size = fitted;
    }
    addWindowCommands(script);
    while (!runner.isMainLoopEnded()) {
        // Played before the events are drained, so a key event pushed by a `key` line is handled
        // in the same pass.
        player.play(secondsNow());
        if (script.isFinished()) runner.endMainLoop();
        // Leaves without handling events or drawing another frame once the script has ended the
        // main loop.
        if (runner.isMainLoopEnded()) break;
        handleWindowEvents(input, window, driver);

        const double now = secondsNow();
        const double wait = driver.waitBeforeFrame(now);
        if (wait > 0.0) {
            // The wait is in seconds and the delay in whole milliseconds. Taking off half a
            // millisecond before the cut makes the sleep end slightly early: 0.010 s becomes 9.5
            // and then 9 ms. The next pass handles new events and asks for the remaining wait, so
            // input is not held up until the frame.
            SDL_Delay(static_cast<Uint32>(std::max(0.0, wait * 1000.0 - 0.5)));
            continue;
        }
        // While the driver is stopped it is still ticked, but nothing is presented. The 20 ms
        // sleep keeps the loop from spinning and still lets it look for events up to about fifty
        // times a second.
        if (driver.isStopped()) {
            driver.tick(now);
            SDL_Delay(20);
            continue;
        }
        // Repeated before each drawn frame, since the scene runner's view, and with it the design
        // size, may have changed since the last one.
        placePicture();
        if (driver.tick(now)) mWindow->present();
        if (const std::optional<double> rate = driver.frameRate(now); rate && runner.isStatisticsShown()) {
            char title[64];
            std::snprintf(title, sizeof title, "vorda - %.1f fps", *rate);
            mWindow->setTitle(title);
        }
    }
    return 0;
}

// The view's design size counts once there is a view; before that the requested frame size is
// used.
Size WindowLauncher::designSize() const {
    View* view = SceneRunner::current().getView();
    return view != nullptr ? view->getDesignResolutionSize() : mOptions.frame;
}

// For a design of 480 by 800 in an output of 1000 by 800, the picture is 480 by 800 at x 260,
// leaving a bar of 260 pixels on either side.
Rect WindowLauncher::pictureRect() const { return WindowShape::letterbox(renderer().getOutputSize(), designSize()); }

// The picture keeps the design's shape, centred between bars where the window has another shape;
// the view's frame is the picture's rectangle, so touches in the bars fall outside the design space.
void WindowLauncher::placePicture() {
    // The renderer takes whole pixels, so the rectangle is rounded for it, while the view keeps
    // the unrounded size.
    const Rect picture = pictureRect();
    renderer().setPictureRect(static_cast<int>(std::lround(picture.origin.x)), static_cast<int>(std::lround(picture.origin.y)),
                              static_cast<int>(std::lround(picture.size.width)), static_cast<int>(std::lround(picture.size.height)));
    if (View* view = SceneRunner::current().getView()) view->setFrameSize(picture.size);
}

// Window-only commands that go through the same events as the player's: `resize W H` asks for a
// window size as a drag of its border does, `key NAME` presses f11, ctrl+v or escape.
void WindowLauncher::addWindowCommands(HeadlessRunner& script) {
    // Both sides are parsed before the window is touched, so a bad height does not leave a
    // half-applied size. The command captures this launcher, which therefore has to outlive the
    // script runner.
    script.setCommand("resize", [this](const ScriptCommand& c, std::string& err) {
        int w = 0, h = 0;
        if (c.args.size() != 2 || !ScriptParser::parseCount(c.args[0], ScriptParser::MAX_WINDOW_SIDE, w) ||
            !ScriptParser::parseCount(c.args[1], ScriptParser::MAX_WINDOW_SIDE, h)) {
            err = "wants a width and a height in window units, each from 1 to " +
                  std::to_string(ScriptParser::MAX_WINDOW_SIDE);
            return false;
        }
        SDL_SetWindowSize(mWindow->handle(), w, h);
        return true;
    });
    script.setCommand("key", [this](const ScriptCommand& c, std::string& err) {
        // Zeroed, so the repeat count is 0, which the F11 and Ctrl+V branches of
        // handleWindowEvents require.
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.windowID = SDL_GetWindowID(mWindow->handle());
        key.key.state = SDL_PRESSED;
        // Any number of arguments other than one becomes an empty name, which ends in the error
        // below.
        const std::string name = c.args.size() == 1 ? c.args[0] : "";
        if (name == "f11") {
            key.key.keysym.sym = SDLK_F11;
        } else if (name == "ctrl+v") {
            key.key.keysym.sym = SDLK_v;
            // The left key is enough: the handler tests KMOD_CTRL, which covers both control keys.
            key.key.keysym.mod = KMOD_LCTRL;
        } else if (name == "escape") {
            key.key.keysym.sym = SDLK_ESCAPE;
        } else {
            err = "wants one of f11, ctrl+v, escape";
            return false;
        }
        SDL_PushEvent(&key);
        return true;
    });
}

void WindowLauncher::handleWindowEvents(SdlInputTranslator& input, WindowState& window, FrameDriver& driver) {
    SceneRunner& runner = SceneRunner::current();
    // The window keeps the design's shape when the player resizes it (not in full screen or
    // maximised, where the window manager decides and the picture gets bars instead), and stays
    // within the screen's usable area, the other side shrinking to keep the shape.
    auto keepShape = [&](const Size& requested) {
        const bool maximized = (SDL_GetWindowFlags(mWindow->handle()) & SDL_WINDOW_MAXIMIZED) != 0;
        if (!window.fullScreen && !maximized) {
            const Size kept = WindowShape::keptAspectSize(window.size, requested, designSize(), mWindow->getUsableArea());
            // Setting the size brings another size event. Leaving the call out when the size
            // already fits is what ends that chain.
            if (!(kept == requested)) {
                SDL_SetWindowSize(mWindow->handle(), static_cast<int>(kept.width), static_cast<int>(kept.height));
            }
            // Recorded only in this branch, so full-screen and maximised sizes do not overwrite
            // the size that F11 returns to.
            window.size = kept;
        }
        // The picture's rectangle is worked out from the renderer's output size, so that size is
        // refreshed first.
        updateOutputSize();
        placePicture();
    };
    auto updateInput = [&] { input.setSizes(mWindow->getWindowSize(), renderer().getOutputSize(), pictureRect().origin); };
    // Touches are translated with these sizes, so they have to be current before the first event
    // is read.
    updateInput();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // An event that becomes a touch is used up here and does not reach the switch.
        if (const std::optional<TouchInput> touch = input.translate(e, runner.getView())) {
            runner.queueTouch(touch->phase, touch->location, touch->timeMillis);
            continue;
        }
        switch (e.type) {
            case SDL_QUIT:
                // With a quit handler installed, closing the window does not end the loop by
                // itself; that is left to the handler.
                if (mQuitHandler) mQuitHandler(); else runner.endMainLoop();
                break;
            case SDL_APP_DIDENTERBACKGROUND: driver.enterBackground(); break;
            case SDL_APP_WILLENTERFOREGROUND: driver.enterForeground(); break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) driver.enterBackground();
                if (e.window.event == SDL_WINDOWEVENT_RESTORED) driver.enterForeground();
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    keepShape({static_cast<float>(e.window.data1), static_cast<float>(e.window.data2)});
                    updateInput();
                }
                break;
            case SDL_KEYDOWN:
                if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) {
                    if (mBackKeyHandler) mBackKeyHandler();
                } else if (e.key.keysym.sym == SDLK_F11 && e.key.repeat == 0) {
                    // The flag flips before SDL is asked, so keepShape already sees the new mode
                    // when the size events of the switch arrive. The repeat check above makes a
                    // held key toggle once.
                    window.fullScreen = !window.fullScreen;
                    SDL_SetWindowFullscreen(mWindow->handle(), window.fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
                    // Back in a window, it takes the size it had before.
                    if (!window.fullScreen) {
                        SDL_SetWindowSize(mWindow->handle(), static_cast<int>(window.size.width),
                                          static_cast<int>(window.size.height));
                    }
                    updateOutputSize();
                    placePicture();
                    updateInput();
                } else if (e.key.keysym.sym == SDLK_v && (e.key.keysym.mod & KMOD_CTRL) != 0 && e.key.repeat == 0) {
                    if (mPasteHandler) mPasteHandler();
                }
                break;
            default: break;
        }
    }
}

}  // namespace engine
