#include "engine/sdl/DesktopLauncher.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <vector>

#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/DiskFileSystem.h"
#include "engine/FileSystem.h"
#include "engine/FramePacer.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/SceneRunner.h"
#include "engine/SilentAudioEngine.h"
#include "engine/View.h"
#include "engine/WindowShape.h"
#include "engine/egl/EglOffscreenContext.h"
#include "engine/gles/GlesRenderer.h"
#include "engine/headless/HeadlessRunner.h"
#include "engine/headless/JsonLineWriter.h"
#include "engine/headless/ScriptParser.h"
#include "engine/headless/ScriptPlayer.h"
#include "engine/headless/ScriptSource.h"
#include "engine/sdl/MixerAudioEngine.h"
#include "engine/sdl/PictureDecoder.h"
#include "engine/sdl/SdlInputTranslator.h"
#include "engine/sdl/SdlWindow.h"
#include "engine/sdl/TtfTextRenderer.h"

namespace engine {

namespace {
void complain(const std::string& message) { std::fprintf(stderr, "vorda: %s\n", message.c_str()); }

}  // namespace

DesktopLauncher::DesktopLauncher(Application& app, LaunchOptions options)
    : mApp(app), mOptions(std::move(options)) {}

DesktopLauncher::~DesktopLauncher() { shutDown(); }

std::string DesktopLauncher::defaultAssetsDir() {
    // A build run from its tree takes the tree's assets; an installed game (built without a
    // source tree to look at) takes only the installed ones.
    const std::string sourceTree = VORDA_SOURCE_ASSETS_DIR;
    std::error_code ec;
    if (!sourceTree.empty() && std::filesystem::is_directory(sourceTree + "/res", ec)) return sourceTree;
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

    std::unique_ptr<GlesRenderer> renderer;
    if (mOptions.headless) {
        mOffscreen = EglOffscreenContext::create(static_cast<int>(mOptions.frame.width),
                                                 static_cast<int>(mOptions.frame.height), error);
        if (!mOffscreen) return false;
        renderer = std::make_unique<GlesRenderer>(mOptions.frame);
    } else {
        if (!SdlWindow::initVideo(false, error)) return false;
        mVideoUp = true;
        mWindow = SdlWindow::open("vorda", mOptions.frame, false, mApp.contextAttributes(), error);
        if (!mWindow) return false;
        renderer = mWindow->createRenderer(mOptions.frame);
    }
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
            AudioEngine::install(std::make_unique<SilentAudioEngine>(true));
        }
    }

    SceneRunner& runner = SceneRunner::current();
    runner.reset();
    runner.setView(std::make_unique<View>("vorda", updateOutputSize()));
    return true;
}

Size DesktopLauncher::updateOutputSize() {
    Size output = mOptions.frame;
    if (mWindow) output = mWindow->getDrawableSize();
    if (mOffscreen) output = {static_cast<float>(mOffscreen->width()), static_cast<float>(mOffscreen->height())};
    mRenderer->setOutputSize(static_cast<int>(output.width), static_cast<int>(output.height));
    return output;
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
        // The whole drawable, bars included, whatever part of it the picture takes.
        const Image image = mRenderer->readPixels();
        if (image.empty()) {
            err = "cannot read the frame back";
            return false;
        }
        return PictureDecoder::writePng(image, path, &err);
    });
    if (mBackKeyHandler) script.setBackKey(mBackKeyHandler);
    if (mHeadlessSetup) mHeadlessSetup(script);
}

bool DesktopLauncher::openScript(ScriptSource& source) const {
    if (mOptions.scriptPath == "-") {
        source.openStream(std::cin);
        return true;
    }
    std::string error;
    if (source.openFile(mOptions.scriptPath, error)) return true;
    complain(error);
    return false;
}

bool DesktopLauncher::readScriptLines(std::vector<std::string>& lines) const {
    ScriptSource source;
    if (!openScript(source)) return false;
    for (std::string line; source.next(line);) lines.push_back(line);
    if (source.error().empty()) return true;
    complain("the script " + mOptions.scriptPath + ": " + source.error());
    return false;
}

int DesktopLauncher::runHeadless() {
    SceneRunner& runner = SceneRunner::current();
    HeadlessRunner script(runner);
    prepareScript(script);
    if (View* view = runner.getView()) mRenderer->setDesignSize(view->getDesignResolutionSize());
    if (mOptions.scriptPath.empty()) return 0;
    // Standard input line by line as it comes, so that a program feeding it sees each answer first.
    ScriptSource source;
    if (!openScript(source)) return 2;
    ScriptPlayer player(
        script,
        [&](std::string& line) {
            if (source.next(line)) return true;
            if (!source.error().empty()) script.emit(JsonLineWriter().field("error", source.error()).str());
            return false;
        },
        ScriptPlayer::Timing::Virtual);
    player.play(0.0);
    return 0;
}

namespace {
double secondsNow() {
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}
}  // namespace

int DesktopLauncher::runWindowed() {
    SceneRunner& runner = SceneRunner::current();
    // A script drives the window as it drives a headless run, between the frames of the real
    // clock. The window stays open after the last line; `quit` closes it.
    std::vector<std::string> scriptLines;
    if (!mOptions.scriptPath.empty() && !readScriptLines(scriptLines)) return 2;
    HeadlessRunner script(runner);
    prepareScript(script);
    size_t nextLine = 0;
    ScriptPlayer player(
        script,
        [&](std::string& line) {
            if (nextLine >= scriptLines.size()) return false;
            line = scriptLines[nextLine++];
            return true;
        },
        ScriptPlayer::Timing::Real);

    FramePacer pacer(secondsNow());
    SdlInputTranslator input;
    WindowState window;
    window.size = mWindow->getWindowSize();
    // A frame taller than the screen (the phone's 800 on a small laptop) starts at what fits.
    const Size fitted = WindowShape::fitWithin(window.size, mWindow->getUsableArea(), designSize());
    if (!(fitted == window.size)) {
        SDL_SetWindowSize(mWindow->handle(), static_cast<int>(fitted.width), static_cast<int>(fitted.height));
        window.size = fitted;
    }
    addWindowCommands(script);
    while (!runner.isMainLoopEnded()) {
        player.play(secondsNow());
        if (script.isFinished()) runner.endMainLoop();
        if (runner.isMainLoopEnded()) break;
        handleWindowEvents(input, window, pacer);

        const double now = secondsNow();
        const double wait = pacer.waitBeforeFrame(now, runner.getFrameInterval());
        if (wait > 0.0) {
            SDL_Delay(static_cast<Uint32>(std::max(0.0, wait * 1000.0 - 0.5)));
            continue;
        }
        if (!runner.isFrameLoopRunning()) {
            pacer.restart(now);
            SDL_Delay(20);
            continue;
        }
        if (View* view = runner.getView()) mRenderer->setDesignSize(view->getDesignResolutionSize());
        placePicture();
        runner.frame(pacer.beginFrame(now));
        mWindow->present();
        if (const std::optional<double> rate = pacer.frameRate(now); rate && runner.isStatisticsShown()) {
            char title[64];
            std::snprintf(title, sizeof title, "vorda - %.1f fps", *rate);
            mWindow->setTitle(title);
        }
    }
    return 0;
}

Size DesktopLauncher::designSize() const {
    View* view = SceneRunner::current().getView();
    return view != nullptr ? view->getDesignResolutionSize() : mOptions.frame;
}

Rect DesktopLauncher::pictureRect() const { return WindowShape::letterbox(mRenderer->getOutputSize(), designSize()); }

// The picture keeps the design's shape, centred between bars where the window has another shape;
// the view's frame is the picture's rectangle, so touches in the bars fall outside the design space.
void DesktopLauncher::placePicture() {
    const Rect picture = pictureRect();
    mRenderer->setPictureRect(static_cast<int>(std::lround(picture.origin.x)), static_cast<int>(std::lround(picture.origin.y)),
                              static_cast<int>(std::lround(picture.size.width)), static_cast<int>(std::lround(picture.size.height)));
    if (View* view = SceneRunner::current().getView()) view->setFrameSize(picture.size);
}

// Window-only commands that go through the same events as the player's: `resize W H` asks for a
// window size as a drag of its border does, `key NAME` presses f11, ctrl+v or escape.
void DesktopLauncher::addWindowCommands(HeadlessRunner& script) {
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
}

void DesktopLauncher::handleWindowEvents(SdlInputTranslator& input, WindowState& window, FramePacer& pacer) {
    SceneRunner& runner = SceneRunner::current();
    auto goBackground = [&] {
        if (window.inBackground) return;
        window.inBackground = true;
        mApp.onEnteredBackground();
    };
    auto goForeground = [&] {
        if (!window.inBackground) return;
        window.inBackground = false;
        mApp.onEnteringForeground();
        pacer.restart(secondsNow());
    };
    // The window keeps the design's shape when the player resizes it (not in full screen or
    // maximised, where the window manager decides and the picture gets bars instead), and stays
    // within the screen's usable area, the other side shrinking to keep the shape.
    auto keepShape = [&](const Size& requested) {
        const bool maximized = (SDL_GetWindowFlags(mWindow->handle()) & SDL_WINDOW_MAXIMIZED) != 0;
        if (!window.fullScreen && !maximized) {
            const Size kept = WindowShape::keptAspectSize(window.size, requested, designSize(), mWindow->getUsableArea());
            if (!(kept == requested)) {
                SDL_SetWindowSize(mWindow->handle(), static_cast<int>(kept.width), static_cast<int>(kept.height));
            }
            window.size = kept;
        }
        updateOutputSize();
        placePicture();
    };
    auto updateInput = [&] { input.setSizes(mWindow->getWindowSize(), mRenderer->getOutputSize(), pictureRect().origin); };
    updateInput();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (const std::optional<TouchInput> touch = input.translate(e, runner.getView())) {
            runner.queueTouch(touch->phase, touch->location, touch->timeMillis);
            continue;
        }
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
                    updateInput();
                }
                break;
            case SDL_KEYDOWN:
                if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) {
                    if (mBackKeyHandler) mBackKeyHandler();
                } else if (e.key.keysym.sym == SDLK_F11 && e.key.repeat == 0) {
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
    mOffscreen.reset();
    if (mVideoUp) {
        SDL_Quit();
        mVideoUp = false;
    }
}

}  // namespace engine
