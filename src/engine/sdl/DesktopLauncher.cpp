#include "engine/sdl/DesktopLauncher.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <vector>

#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/DiskFileSystem.h"
#include "engine/FileSystem.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/SceneRunner.h"
#include "engine/SilentAudioEngine.h"
#include "engine/View.h"
#include "engine/WindowShape.h"
#include "engine/headless/HeadlessRunner.h"
#include "engine/headless/ScriptParser.h"
#include "engine/sdl/MixerAudioEngine.h"
#include "engine/sdl/PictureDecoder.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlWindow.h"
#include "engine/sdl/TtfTextRenderer.h"

namespace engine {

namespace {
void complain(const std::string& message) { std::fprintf(stderr, "vorda: %s\n", message.c_str()); }

// Draws the frames into the picture's rectangle of the output. The renderer maps the design space
// onto the whole output; SDL's scale and viewport then shrink that into the rectangle, so the bars
// beside it keep the clear colour. A picture that fills the output leaves SDL's defaults alone.
void placePicture(SDL_Renderer* renderer, const Rect& picture, const Size& output) {
    if (picture == Rect(0.0f, 0.0f, output.width, output.height) || output.width <= 0.0f || output.height <= 0.0f) {
        SDL_RenderSetScale(renderer, 1.0f, 1.0f);
        SDL_RenderSetViewport(renderer, nullptr);
        return;
    }
    const float sx = picture.size.width / output.width;
    const float sy = picture.size.height / output.height;
    SDL_RenderSetScale(renderer, sx, sy);
    // The viewport is given in scaled units.
    SDL_Rect viewport{static_cast<int>(std::lround(picture.origin.x / sx)),
                      static_cast<int>(std::lround(picture.origin.y / sy)), static_cast<int>(output.width),
                      static_cast<int>(output.height)};
    SDL_RenderSetViewport(renderer, &viewport);
}
}  // namespace

DesktopLauncher::DesktopLauncher(Application& app, LaunchOptions options)
    : mApp(app), mOptions(std::move(options)) {}

DesktopLauncher::~DesktopLauncher() { shutDown(); }

std::string DesktopLauncher::defaultAssetsDir() {
    std::error_code ec;
    if (std::filesystem::is_directory(std::string(VORDA_SOURCE_ASSETS_DIR) + "/res", ec)) return VORDA_SOURCE_ASSETS_DIR;
    return VORDA_INSTALLED_ASSETS_DIR;
}

bool DesktopLauncher::bringUp(std::string& error) {
    const std::string assets = mOptions.assetsDir.empty() ? defaultAssetsDir() : mOptions.assetsDir;
    FileSystem::install(std::make_unique<DiskFileSystem>(assets, mOptions.dataDir));
    if (!mOptions.language.empty()) Application::setLanguageOverride(mOptions.language);
    if (mOptions.headless) {
        Clock::install(std::make_unique<VirtualClock>());
    } else {
        Clock::install(std::make_unique<RealClock>());
    }

    if (!SdlWindow::initVideo(mOptions.headless, error)) return false;
    mVideoUp = true;
    mWindow = SdlWindow::open("vorda", mOptions.frame, mOptions.headless, mApp.contextAttributes(), error);
    if (!mWindow) return false;
    auto renderer = mWindow->createRenderer(mOptions.frame, error);
    if (!renderer) return false;
    mRenderer = renderer.get();
    Renderer::install(std::move(renderer));
    TextRenderer::install(std::make_unique<TtfTextRenderer>());
    if (mOptions.headless) {
        AudioEngine::install(std::make_unique<SilentAudioEngine>());
    } else {
        auto mixer = std::make_unique<MixerAudioEngine>();
        if (mixer->isOpen()) {
            AudioEngine::install(std::move(mixer));
        } else {
            complain("no sound device (" + mixer->openError() + "); sound is off");
            AudioEngine::install(std::make_unique<SilentAudioEngine>());
        }
    }

    SceneRunner& runner = SceneRunner::current();
    runner.reset();
    runner.setView(std::make_unique<View>("vorda", mRenderer->getOutputSize()));
    return true;
}

bool DesktopLauncher::applySceneOption(std::string& error) {
    if (mOptions.scene.empty()) return true;
    SceneRequest sceneRequest;
    if (!SceneRequest::parse(mOptions.scene, sceneRequest, error)) return false;
    if (!mSceneFactory) {
        if (sceneRequest.kind == "menu") return true;
        error = "--scene " + mOptions.scene + ": this program has no such scene";
        return false;
    }
    auto scene = mSceneFactory(sceneRequest, error);
    if (!scene) {
        if (error.empty()) error = "--scene " + mOptions.scene + ": the scene could not be built";
        return false;
    }
    SceneRunner::current().replaceScene(std::move(scene));
    return true;
}

int DesktopLauncher::run() {
    std::string error;
    if (!bringUp(error)) {
        complain(error);
        shutDown();
        return 1;
    }
    if (!mApp.onLaunched()) {
        complain("the game could not start");
        shutDown();
        return 2;
    }
    if (!applySceneOption(error)) {
        complain(error);
        shutDown();
        return 2;
    }
    const int status = mOptions.headless ? runHeadless() : runWindowed();
    shutDown();
    return status;
}

void DesktopLauncher::prepareScript(HeadlessRunner& script) {
    SceneRunner& runner = SceneRunner::current();
    script.setScreenshotWriter([this, &runner](const std::string& path, std::string& err) {
        if (View* view = runner.getView()) mRenderer->setDesignSize(view->getDesignResolutionSize());
        runner.drawFrame();
        // The whole output, bars included, whatever part of it the picture takes.
        float sx = 1.0f, sy = 1.0f;
        SDL_Rect viewport{};
        SDL_RenderGetScale(mRenderer->handle(), &sx, &sy);
        SDL_RenderGetViewport(mRenderer->handle(), &viewport);
        SDL_RenderSetScale(mRenderer->handle(), 1.0f, 1.0f);
        SDL_RenderSetViewport(mRenderer->handle(), nullptr);
        const Image image = mRenderer->readPixels();
        SDL_RenderSetScale(mRenderer->handle(), sx, sy);
        if (sx != 1.0f || sy != 1.0f) SDL_RenderSetViewport(mRenderer->handle(), &viewport);
        if (image.empty()) {
            err = std::string("cannot read the frame back: ") + SDL_GetError();
            return false;
        }
        return PictureDecoder::writePng(image, path, &err);
    });
    if (mHeadlessSetup) mHeadlessSetup(script);
}

bool DesktopLauncher::readScriptLines(std::vector<std::string>& lines) const {
    std::ifstream file;
    if (mOptions.scriptPath != "-") {
        file.open(mOptions.scriptPath);
        if (!file) {
            complain("cannot read the script " + mOptions.scriptPath);
            return false;
        }
    }
    std::istream& in = mOptions.scriptPath == "-" ? std::cin : file;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return true;
}

int DesktopLauncher::runHeadless() {
    SceneRunner& runner = SceneRunner::current();
    HeadlessRunner script(runner);
    prepareScript(script);
    if (View* view = runner.getView()) mRenderer->setDesignSize(view->getDesignResolutionSize());
    if (mOptions.scriptPath.empty()) return 0;
    if (mOptions.scriptPath == "-") {
        script.runScript(std::cin);
        return 0;
    }
    std::ifstream in(mOptions.scriptPath);
    if (!in) {
        complain("cannot read the script " + mOptions.scriptPath);
        return 2;
    }
    script.runScript(in);
    return 0;
}

int DesktopLauncher::runWindowed() {
    SceneRunner& runner = SceneRunner::current();
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    Uint64 statsStart = last;
    int statsFrames = 0;
    bool mouseDown = false;
    SDL_FingerID finger = 0;
    bool fingerDown = false;
    bool inBackground = false;

    // The window keeps the design's shape when the player resizes it; F11 toggles full screen,
    // where the picture keeps its shape too, centred between bars. The view's frame is the
    // picture's rectangle, so touches in the bars fall outside the design space.
    bool fullScreen = false;
    Size windowSize = mWindow->getWindowSize();
    Rect placed{0.0f, 0.0f, -1.0f, -1.0f};
    auto designSize = [&] {
        View* view = runner.getView();
        return view != nullptr ? view->getDesignResolutionSize() : mOptions.frame;
    };
    auto picture = [&] { return WindowShape::letterbox(mRenderer->getOutputSize(), designSize()); };
    auto fitView = [&] {
        if (View* view = runner.getView()) view->setFrameSize(picture().size);
    };
    auto keepShape = [&](const Size& requested) {
        const bool maximized = (SDL_GetWindowFlags(mWindow->handle()) & SDL_WINDOW_MAXIMIZED) != 0;
        if (!fullScreen && !maximized) {
            const Size kept = WindowShape::keptAspectSize(windowSize, requested, designSize());
            if (!(kept == requested)) {
                SDL_SetWindowSize(mWindow->handle(), static_cast<int>(kept.width), static_cast<int>(kept.height));
            }
            windowSize = kept;
        }
        fitView();
    };
    auto toDesign = [&](float windowX, float windowY) {
        const Size window = mWindow->getWindowSize();
        const Size output = mRenderer->getOutputSize();
        const float px = window.width > 0 ? windowX * output.width / window.width : windowX;
        const float py = window.height > 0 ? windowY * output.height / window.height : windowY;
        const Vec2 p = WindowShape::toPicture({px, py}, picture());
        View* view = runner.getView();
        return view != nullptr ? view->frameToDesign(p) : p;
    };
    auto fingerToDesign = [&](float nx, float ny) {
        const Size output = mRenderer->getOutputSize();
        View* view = runner.getView();
        const Vec2 p = WindowShape::toPicture({nx * output.width, ny * output.height}, picture());
        return view != nullptr ? view->frameToDesign(p) : p;
    };
    auto goBackground = [&] {
        if (inBackground) return;
        inBackground = true;
        mApp.onEnteredBackground();
    };
    auto goForeground = [&] {
        if (!inBackground) return;
        inBackground = false;
        mApp.onEnteringForeground();
        last = SDL_GetPerformanceCounter();
    };
    using Phase = SceneRunner::TouchPhase;

    // A script drives the window as it drives a headless run, between the frames of the real
    // clock: its lines run one after another until a `wait`, which lets that much time pass in
    // frames before the next line runs. The window stays open after the last line; `quit` closes it.
    std::vector<std::string> scriptLines;
    if (!mOptions.scriptPath.empty() && !readScriptLines(scriptLines)) return 2;
    HeadlessRunner script(runner);
    prepareScript(script);
    size_t nextScriptLine = 0;
    Uint64 scriptResumesAt = last;
    double pendingWait = 0.0;
    const auto headlessWait = script.command("wait");
    script.setCommand("wait", [&](const ScriptCommand& c, std::string& err) {
        // The headless version checks the argument; it runs no frame in a window, only records it.
        double seconds = 0.0;
        if (c.args.size() != 1 || !ScriptParser::parseNumber(c.args[0], seconds)) return headlessWait(c, err);
        if (seconds < 0.0 || seconds > 24.0 * 3600.0) return headlessWait(c, err);
        pendingWait = seconds;
        return true;
    });
    script.setCommand("quit", [&runner](const ScriptCommand& c, std::string& err) {
        if (!c.args.empty()) {
            err = "wants 0 arguments";
            return false;
        }
        runner.endMainLoop();
        return true;
    });
    // Window-only commands that go through the same events as the player's: `resize W H` asks for
    // a window size as a drag of its border does, `key NAME` presses f11, ctrl+v or escape.
    script.setCommand("resize", [this](const ScriptCommand& c, std::string& err) {
        int w = 0, h = 0;
        if (c.args.size() != 2 || !ScriptParser::parseCount(c.args[0], 10000, w) ||
            !ScriptParser::parseCount(c.args[1], 10000, h)) {
            err = "wants a width and a height in window units";
            return false;
        }
        SDL_SetWindowSize(mWindow->handle(), w, h);
        return true;
    });
    script.setCommand("key", [this](const ScriptCommand& c, std::string& err) {
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.windowID = SDL_GetWindowID(mWindow->handle());
        key.key.state = SDL_PRESSED;
        const std::string name = c.args.size() == 1 ? c.args[0] : "";
        if (name == "f11") {
            key.key.keysym.sym = SDLK_F11;
        } else if (name == "ctrl+v") {
            key.key.keysym.sym = SDLK_v;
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
    auto runScriptLines = [&] {
        const Uint64 now = SDL_GetPerformanceCounter();
        while (nextScriptLine < scriptLines.size() && now >= scriptResumesAt && !runner.isMainLoopEnded()) {
            pendingWait = 0.0;
            script.runLine(scriptLines[nextScriptLine], static_cast<int>(nextScriptLine) + 1);
            ++nextScriptLine;
            if (pendingWait > 0.0) {
                scriptResumesAt = now + static_cast<Uint64>(pendingWait * static_cast<double>(frequency));
            }
        }
    };

    while (!runner.isMainLoopEnded()) {
        runScriptLines();
        if (runner.isMainLoopEnded()) break;
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT:
                    if (mQuitHandler) mQuitHandler(); else runner.endMainLoop();
                    break;
                case SDL_APP_DIDENTERBACKGROUND: goBackground(); break;
                case SDL_APP_WILLENTERFOREGROUND: goForeground(); break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) goBackground();
                    if (e.window.event == SDL_WINDOWEVENT_RESTORED) goForeground();
                    if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                        keepShape({static_cast<float>(e.window.data1), static_cast<float>(e.window.data2)});
                    }
                    break;
                case SDL_KEYDOWN:
                    if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) {
                        if (mBackKeyHandler) mBackKeyHandler();
                    } else if (e.key.keysym.sym == SDLK_F11 && e.key.repeat == 0) {
                        fullScreen = !fullScreen;
                        SDL_SetWindowFullscreen(mWindow->handle(), fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
                        // Back in a window, it takes the size it had before.
                        if (!fullScreen) {
                            SDL_SetWindowSize(mWindow->handle(), static_cast<int>(windowSize.width),
                                              static_cast<int>(windowSize.height));
                        }
                        fitView();
                    } else if (e.key.keysym.sym == SDLK_v && (e.key.keysym.mod & KMOD_CTRL) != 0 && e.key.repeat == 0) {
                        if (mPasteHandler) mPasteHandler();
                    }
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && !fingerDown) {
                        mouseDown = true;
                        runner.queueTouch(Phase::Began, toDesign(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                    }
                    break;
                case SDL_MOUSEMOTION:
                    if (mouseDown && e.motion.which != SDL_TOUCH_MOUSEID) {
                        runner.queueTouch(Phase::Moved, toDesign(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
                    }
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (mouseDown && e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
                        mouseDown = false;
                        runner.queueTouch(Phase::Ended, toDesign(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                    }
                    break;
                case SDL_FINGERDOWN:
                    if (!fingerDown && !mouseDown) {
                        fingerDown = true;
                        finger = e.tfinger.fingerId;
                        runner.queueTouch(Phase::Began, fingerToDesign(e.tfinger.x, e.tfinger.y));
                    }
                    break;
                case SDL_FINGERMOTION:
                    if (fingerDown && e.tfinger.fingerId == finger) {
                        runner.queueTouch(Phase::Moved, fingerToDesign(e.tfinger.x, e.tfinger.y));
                    }
                    break;
                case SDL_FINGERUP:
                    if (fingerDown && e.tfinger.fingerId == finger) {
                        fingerDown = false;
                        runner.queueTouch(Phase::Ended, fingerToDesign(e.tfinger.x, e.tfinger.y));
                    }
                    break;
                default: break;
            }
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        const double elapsed = static_cast<double>(now - last) / static_cast<double>(frequency);
        const double interval = runner.getFrameInterval();
        if (elapsed + 0.0005 < interval) {
            SDL_Delay(static_cast<Uint32>(std::max(0.0, (interval - elapsed) * 1000.0 - 0.5)));
            continue;
        }
        last = now;
        if (!runner.isFrameLoopRunning()) {
            SDL_Delay(20);
            continue;
        }
        if (View* view = runner.getView()) mRenderer->setDesignSize(view->getDesignResolutionSize());
        if (const Rect now = picture(); !(now == placed)) {
            placePicture(mRenderer->handle(), now, mRenderer->getOutputSize());
            placed = now;
            fitView();
        }
        runner.frame(std::min(elapsed, 0.25));
        mRenderer->present();
        ++statsFrames;
        const double statsSeconds = static_cast<double>(now - statsStart) / static_cast<double>(frequency);
        if (statsSeconds >= 1.0) {
            if (runner.isStatisticsShown()) {
                char title[64];
                std::snprintf(title, sizeof title, "vorda - %.1f fps", statsFrames / statsSeconds);
                mWindow->setTitle(title);
            }
            statsStart = now;
            statsFrames = 0;
        }
    }
    return 0;
}

void DesktopLauncher::shutDown() {
    SceneRunner::current().reset();
    Node::drainReleaseQueue();
    if (mRenderer != nullptr) {
        Renderer::install(nullptr);
        mRenderer = nullptr;
    }
    TextRenderer::install(nullptr);
    AudioEngine::install(nullptr);
    mWindow.reset();
    if (mVideoUp) {
        SDL_Quit();
        mVideoUp = false;
    }
}

}  // namespace engine
