#include "engine/sdl/DesktopLauncher.h"

#include <SDL.h>

#include <algorithm>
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
#include "engine/egl/EglOffscreenContext.h"
#include "engine/gles/GlesRenderer.h"
#include "engine/headless/HeadlessRunner.h"
#include "engine/headless/ScriptParser.h"
#include "engine/sdl/MixerAudioEngine.h"
#include "engine/sdl/PictureDecoder.h"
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
            AudioEngine::install(std::make_unique<SilentAudioEngine>());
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
        const Image image = mRenderer->readPixels();
        if (image.empty()) {
            err = "cannot read the frame back";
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

    auto toDesign = [&](float windowX, float windowY) {
        const Size window = mWindow->getWindowSize();
        const Size output = mRenderer->getOutputSize();
        const float px = window.width > 0 ? windowX * output.width / window.width : windowX;
        const float py = window.height > 0 ? windowY * output.height / window.height : windowY;
        View* view = runner.getView();
        return view != nullptr ? view->frameToDesign({px, py}) : Vec2{px, py};
    };
    auto fingerToDesign = [&](float nx, float ny) {
        const Size output = mRenderer->getOutputSize();
        View* view = runner.getView();
        const Vec2 px{nx * output.width, ny * output.height};
        return view != nullptr ? view->frameToDesign(px) : px;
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
                        const Size output = updateOutputSize();
                        if (View* view = runner.getView()) view->setFrameSize(output);
                    }
                    break;
                case SDL_KEYDOWN:
                    if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) {
                        if (mBackKeyHandler) mBackKeyHandler();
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
        runner.frame(std::min(elapsed, 0.25));
        mWindow->present();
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
    mOffscreen.reset();
    if (mVideoUp) {
        SDL_Quit();
        mVideoUp = false;
    }
}

}  // namespace engine
