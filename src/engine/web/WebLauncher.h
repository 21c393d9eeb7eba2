#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/FrameDriver.h"
#include "engine/gles/GlesFrameSurface.h"
#include "engine/headless/HeadlessRunner.h"
#include "engine/headless/ScriptPlayer.h"

namespace engine {

class Application;
class GlesRenderer;

// Brings the game up in a web page and lets the browser drive it: WebGL 1 on the page's canvas
// through the GLES2 renderer, the canvas text engine, Web Audio, the preloaded assets under /res
// and the writable directory /data (kept in the browser's storage), and frames on the browser's
// animation frames at the frame interval the game sets. The page's pointer, Escape key, history
// back and visibility come in through the vorda_web_* functions exported to the page.
//
// Script commands (the headless run's language) come from the page's ?script= parameter or its
// vorda.run() call and run between frames in real time, as in a desktop window: `wait` lets that
// much time pass; the JSON lines go to the browser's console.
class WebLauncher {
public:
    using ScriptSetup = std::function<void(HeadlessRunner&)>;

    WebLauncher(Application& app, std::string dataDir);
    ~WebLauncher();
    WebLauncher(const WebLauncher&) = delete;
    WebLauncher& operator=(const WebLauncher&) = delete;

    void setBackKeyHandler(std::function<void()> handler) { mBackKeyHandler = std::move(handler); }
    // Adds the game's own commands (such as `back`) to the page's script runner.
    void setScriptSetup(ScriptSetup setup) { mScriptSetup = std::move(setup); }

    // Starts the game on the page and returns; the browser runs the frames from then on. False
    // with a message when the page cannot run it (no WebGL, or the game failed to start).
    bool start(std::string& error);

    // What the page reports, in canvas pixels (origin top left); a pointer event with its time
    // (the DOM event's timeStamp, in milliseconds).
    void onPointer(int phase, float x, float y, double timeMillis);
    void onBackKey();
    void onVisibility(bool visible);
    void onResize(int widthPx, int heightPx);
    void queueScript(const std::string& text);
    void onContextLost();
    void onContextRestored();

    // The launcher started last, for the page's entry points; null before.
    static WebLauncher* instance();

    // One animation frame of the browser; false stops them (the game has ended).
    bool onAnimationFrameForBrowser(double nowMs);

private:
    // The next line of the batches handed over; false when none is left for now. The page hears
    // when a batch has run to its end (its last line, and the wait of that line).
    bool nextScriptLine(std::string& line);
    void prepareScript();

    Application& mApp;
    std::string mDataDir;
    GlesRenderer* mRenderer = nullptr;
    GlesFrameSurface mSurface;
    std::unique_ptr<FrameDriver> mDriver;  // from start on
    std::function<void()> mBackKeyHandler;
    ScriptSetup mScriptSetup;
    std::unique_ptr<HeadlessRunner> mScript;
    std::unique_ptr<ScriptPlayer> mPlayer;  // plays mScript's lines, so it goes first
    // Each vorda.run() is one batch of lines.
    std::deque<std::vector<std::string>> mScriptBatches;
    size_t mNextLine = 0;
    bool mFirstFrameShown = false;
    bool mEnded = false;
};

}  // namespace engine
