/*
 * Runs the game in a browser page on a WebGL canvas. start installs the engine's services,
 * launches the game and registers an animation-frame callback; from then on the browser drives the
 * game, and each callback plays due script lines and ticks the frame driver. Between frames the
 * page calls the exported C functions at the end, which forward to the launcher last started. When
 * the main loop ends, the callback stops the browser's loop, and later pointer, back key and
 * visibility calls are ignored.
 */
#include "engine/web/WebLauncher.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "engine/Application.h"
#include "engine/AudioEngine.h"
#include "engine/Clock.h"
#include "engine/DiskFileSystem.h"
#include "engine/FileSystem.h"
#include "engine/SceneRunner.h"
#include "engine/TextRenderer.h"
#include "engine/View.h"
#include "engine/gles/GlesRenderer.h"
#include "engine/headless/JsonLineWriter.h"
#include "engine/web/BrowserCalls.h"
#include "engine/web/WebAudioEngine.h"
#include "engine/web/WebTextRenderer.h"

namespace engine {

namespace {
// Not owned. The exported functions reach the launcher through this pointer and do nothing while
// it is null.
WebLauncher* gInstance = nullptr;
constexpr const char* CANVAS = "#canvas";

// Emscripten repeats the callback for as long as it returns true, so a false from the launcher
// ends the loop.
EM_BOOL animationFrame(double nowMs, void* launcher) {
    return static_cast<WebLauncher*>(launcher)->onAnimationFrameForBrowser(nowMs) ? EM_TRUE : EM_FALSE;
}
}  // namespace

WebLauncher* WebLauncher::instance() { return gInstance; }

WebLauncher::WebLauncher(Application& app, std::string dataDir) : mApp(app), mDataDir(std::move(dataDir)) {}

WebLauncher::~WebLauncher() {
    // Cleared only if it still points here, so destroying an older launcher does not cut off a
    // newer one.
    if (gInstance == this) gInstance = nullptr;
}

bool WebLauncher::start(std::string& error) {
    gInstance = this;
    FileSystem::install(std::make_unique<DiskFileSystem>("/", mDataDir));
    Clock::install(std::make_unique<RealClock>());

    const ContextAttributes wanted = mApp.contextAttributes();
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.alpha = EM_FALSE;  // the game paints every pixel; the page never shows through
    // WebGL takes only a yes or no for these buffers, so any positive number of bits simply turns
    // the buffer on.
    attributes.depth = wanted.depthBits > 0 ? EM_TRUE : EM_FALSE;
    attributes.stencil = wanted.stencilBits > 0 ? EM_TRUE : EM_FALSE;
    attributes.antialias = EM_FALSE;
    attributes.premultipliedAlpha = EM_FALSE;
    attributes.preserveDrawingBuffer = EM_FALSE;
    // Version 1 of WebGL is the counterpart of GL ES 2.
    attributes.majorVersion = 1;
    attributes.minorVersion = 0;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(CANVAS, &attributes);
    // Emscripten reports failure as a handle of zero or less.
    if (context <= 0) {
        error = "this browser offers no WebGL on the page's canvas";
        return false;
    }
    // GL calls go to the current context, so this has to come before the renderer is made.
    emscripten_webgl_make_context_current(context);
    // The lambda captures nothing, as a C callback requires, and receives the launcher as user
    // data. Returning true makes Emscripten prevent the event's default action; without that the
    // browser would not restore a lost context.
    emscripten_set_webglcontextlost_callback(CANVAS, this, EM_TRUE, [](int, const void*, void* self) {
        static_cast<WebLauncher*>(self)->onContextLost();
        return EM_TRUE;
    });
    emscripten_set_webglcontextrestored_callback(CANVAS, this, EM_TRUE, [](int, const void*, void* self) {
        static_cast<WebLauncher*>(self)->onContextRestored();
        return EM_TRUE;
    });

    SceneRunner& runner = SceneRunner::current();
    runner.reset();
    // Each side is at least 1, so a canvas that reports 0 by 600 gives a frame of 1 by 600 and
    // later divisions by a side do not meet a zero.
    const Size frame{static_cast<float>(std::max(1, vorda_web_canvas_width())),
                     static_cast<float>(std::max(1, vorda_web_canvas_height()))};
    // The design size is the view's once the game has set it up (see onAnimationFrameForBrowser).
    auto renderer = std::make_unique<GlesRenderer>(frame);
    // Taken before ownership moves to the installed renderer; the pointer holds only while that
    // renderer stays installed.
    mRenderer = renderer.get();
    mSurface.setRenderer(mRenderer);
    Renderer::install(std::move(renderer));
    mDriver = std::make_unique<FrameDriver>(mApp, mSurface, runner, FrameDriver::ANIMATION_FRAMES);
    TextRenderer::install(std::make_unique<WebTextRenderer>());
    AudioEngine::install(std::make_unique<WebAudioEngine>());
    runner.setView(std::make_unique<View>("vorda", frame));

    // The page's handlers report the canvas size from here on.
    vorda_web_attach_page();
    // On failure neither the script nor the frame loop is set up, so no animation frame reaches a
    // launcher without a script player.
    if (!mApp.onLaunched()) {
        error = "the game could not start";
        return false;
    }
    prepareScript();
    // Returns at once, and the frames arrive later. The browser side now holds this launcher's
    // address, so the launcher must live until the loop has ended.
    emscripten_request_animation_frame_loop(animationFrame, this);
    return true;
}

void WebLauncher::prepareScript() {
    SceneRunner& runner = SceneRunner::current();
    mScript = std::make_unique<HeadlessRunner>(runner, [](const std::string& line) { vorda_web_emit(line.c_str()); });
    mScript->setDriver(mDriver.get());
    mScript->setScreenshotWriter([this](const std::string& name, std::string& err) {
        const Image image = mDriver->screenshot(err);
        // An empty image means that the screenshot failed, and the command fails without storing
        // or announcing anything.
        if (image.empty()) return false;
        vorda_web_store_screenshot(name.c_str(), image.rgba.data(), image.width, image.height);
        mScript->emit(JsonLineWriter()
                          .field("screenshot", name)
                          .rawField("width", std::to_string(image.width))
                          .rawField("height", std::to_string(image.height))
                          .str());
        return true;
    });
    if (mBackKeyHandler) mScript->setBackKey(mBackKeyHandler);
    if (mScriptSetup) mScriptSetup(*mScript);
    // The lines run between the browser's frames in real time, as in a desktop window: `wait`
    // holds the next line back while the frames let that much time pass.
    mPlayer = std::make_unique<ScriptPlayer>(
        *mScript, [this](std::string& line) { return nextScriptLine(line); }, ScriptPlayer::Timing::Real);
    mPlayer->setOpenEnded(true);
}

// Splits the text at line feeds into one batch. A final line feed adds no extra line, so "a\nb\n"
// gives two. An empty text still makes a batch, which is reported as idle when its turn comes.
void WebLauncher::queueScript(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    mScriptBatches.push_back(std::move(lines));
}

bool WebLauncher::nextScriptLine(std::string& line) {
    // With a batch of two lines, the first two calls return them. The third removes the batch,
    // sets the index back to 0, tells the page that the batch is done, and goes on to the next
    // batch within the same call. The page thus hears of the end only when a further line is asked
    // for.
    while (!mScriptBatches.empty()) {
        const std::vector<std::string>& batch = mScriptBatches.front();
        if (mNextLine < batch.size()) {
            line = batch[mNextLine++];
            return true;
        }
        mScriptBatches.pop_front();
        mNextLine = 0;
        vorda_web_script_idle();
    }
    return false;
}

bool WebLauncher::onAnimationFrameForBrowser(double nowMs) {
    SceneRunner& runner = SceneRunner::current();
    // The browser counts in milliseconds, the player and the driver in seconds. While the context
    // is lost the script is held back, but the driver is still ticked below.
    if (!mDriver->isContextLost()) mPlayer->play(nowMs / 1000.0);
    if (mScript->isFinished()) runner.endMainLoop();  // `quit`
    // The tick stands before the flag in the condition, so it runs on each frame until the main
    // loop ends, while the page is told of the first frame only once.
    if (!runner.isMainLoopEnded() && mDriver->tick(nowMs / 1000.0) && !mFirstFrameShown) {
        mFirstFrameShown = true;
        vorda_web_first_frame();
    }
    if (!runner.isMainLoopEnded()) return true;
    // The game has ended (its exit): drop the scenes and tell the page, which stops showing them.
    mEnded = true;
    runner.reset();
    AudioEngine::install(nullptr);
    vorda_web_main_loop_ended();
    return false;
}

// The event's time is used only when it is finite, not negative and below 9.0e15, which keeps the
// conversion to a 64-bit integer in range. Otherwise the touch is queued without a time.
void WebLauncher::onPointer(int phase, float x, float y, double timeMillis) {
    if (mEnded) return;
    SceneRunner& runner = SceneRunner::current();
    View* view = runner.getView();
    const Vec2 point = view != nullptr ? view->frameToDesign({x, y}) : Vec2{x, y};
    using Phase = SceneRunner::TouchPhase;
    // The page's phase numbers 0 to 3 index this table, so its order is part of the contract with
    // the page; other numbers are dropped before the lookup.
    static constexpr Phase PHASES[] = {Phase::Began, Phase::Moved, Phase::Ended, Phase::Cancelled};
    if (phase < 0 || phase > 3) return;
    // The event's own time (the DOM event's timeStamp) when the page gives a usable one.
    if (std::isfinite(timeMillis) && timeMillis >= 0.0 && timeMillis < 9.0e15)
        runner.queueTouch(PHASES[phase], point, static_cast<int64_t>(timeMillis));
    else
        runner.queueTouch(PHASES[phase], point);
}

void WebLauncher::onBackKey() {
    if (!mEnded && mBackKeyHandler) mBackKeyHandler();
}

void WebLauncher::onVisibility(bool visible) {
    if (mEnded) return;
    if (visible) {
        mDriver->enterForeground();
    } else {
        mDriver->enterBackground();
    }
}

void WebLauncher::onResize(int widthPx, int heightPx) {
    // A canvas without area is ignored, and the renderer and the view keep their last usable size.
    if (widthPx <= 0 || heightPx <= 0) return;
    // The view gets the same size as the renderer, so that pointer positions are converted for the
    // canvas as it now is.
    if (mRenderer != nullptr) mRenderer->setOutputSize(widthPx, heightPx);
    if (View* view = SceneRunner::current().getView()) {
        view->setFrameSize({static_cast<float>(widthPx), static_cast<float>(heightPx)});
    }
}

void WebLauncher::onContextLost() {
    // The context callbacks are registered before the driver is made, so it may still be null
    // here.
    if (mDriver) mDriver->contextLost();
}

void WebLauncher::onContextRestored() {
    if (mDriver) mDriver->contextRestored();
}

}  // namespace engine

// The page's entry points (library_vorda.js calls them).
extern "C" {
// The attribute keeps the linker from removing a function that no C++ code calls.
EMSCRIPTEN_KEEPALIVE void vorda_web_pointer(int phase, float x, float y, double timeMillis) {
    if (auto* launcher = engine::WebLauncher::instance()) launcher->onPointer(phase, x, y, timeMillis);
}
EMSCRIPTEN_KEEPALIVE void vorda_web_back_key() {
    if (auto* launcher = engine::WebLauncher::instance()) launcher->onBackKey();
}
EMSCRIPTEN_KEEPALIVE void vorda_web_visibility(int visible) {
    if (auto* launcher = engine::WebLauncher::instance()) launcher->onVisibility(visible != 0);
}
EMSCRIPTEN_KEEPALIVE void vorda_web_resize(int widthPx, int heightPx) {
    if (auto* launcher = engine::WebLauncher::instance()) launcher->onResize(widthPx, heightPx);
}
// A null text counts as an empty one, so the page is still told when that batch is done. The lines
// are copied during the call, and the caller's buffer is not needed afterwards.
EMSCRIPTEN_KEEPALIVE void vorda_web_run_script(const char* text) {
    if (auto* launcher = engine::WebLauncher::instance()) launcher->queueScript(text != nullptr ? text : "");
}
}
