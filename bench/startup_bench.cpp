// The main menu in a headless run, on the same offscreen GLES2 renderer, fonts and pictures as the
// game: the CPU time of one frame, and the time from bringing the platform up to the first frame
// drawn (start-up, the menu built, its pictures and text loaded and drawn).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "game/GameApplication.h"
#include "app/MyGame.h"
#include "engine/AudioEngine.h"
#include "engine/DiskFileSystem.h"
#include "engine/KeyValueStore.h"
#include "engine/MemoryKeyValueStore.h"
#include "engine/Node.h"
#include "engine/SceneRunner.h"
#include "engine/SilentAudioEngine.h"
#include "engine/View.h"
#include "engine/egl/EglOffscreenContext.h"
#include "engine/gles/GlesRenderer.h"
#include "engine/sdl/TtfTextRenderer.h"
#include "host/DesktopHost.h"
#include "app/Host.h"

namespace {

// Both benchmarks drive one HeadlessPlatform through bringUp, launch and frame, in that order,
// because launch needs the view and renderer that bringUp makes. The services are installed
// process-wide, while the platform object itself owns the application and the EGL context. One
// benchmark brings the platform up once and times repeated frames; the other builds a new platform
// for each iteration and times the way to its first frame.
const engine::Size FRAME{480, 800};

// The platform of a headless run, brought up as the desktop launcher does it.
class HeadlessPlatform {
public:
    // Returns false only when the EGL context cannot be created, the one step that receives error.
    // The services installed before it stay in place until shutDown, which the destructor also
    // runs after a failure.
    bool bringUp(std::string& error) {
        engine::FileSystem::install(std::make_unique<engine::DiskFileSystem>(std::string(VORDA_SOURCE_DIR) + "/assets",
                                                                             mDataDir));
        engine::KeyValueStore::install(std::make_unique<engine::MemoryKeyValueStore>());
        engine::AudioEngine::install(std::make_unique<engine::SilentAudioEngine>());
        Host::install(std::make_unique<DesktopHost>(nullptr, "1.0.0"));
        mContext = engine::EglOffscreenContext::create(static_cast<int>(FRAME.width),
                                                       static_cast<int>(FRAME.height), error);
        if (!mContext) return false;
        auto renderer = std::make_unique<engine::GlesRenderer>(FRAME);
        // Ownership moves to Renderer::install on the next line, so this raw pointer is kept for
        // launch and is valid only while that renderer stays installed.
        mRenderer = renderer.get();
        engine::Renderer::install(std::move(renderer));
        engine::TextRenderer::install(std::make_unique<engine::TtfTextRenderer>());
        engine::SceneRunner::current().reset();
        engine::SceneRunner::current().setView(std::make_unique<engine::View>("vorda", mRenderer->getOutputSize()));
        return true;
    }
    bool launch() {
        MyGame::resetStateForTests();
        MyGame::clearSceneStack();
        const bool launched = mApp.onLaunched();
        // Read after onLaunched, so a design resolution set during launch reaches the renderer
        // before the first frame.
        mRenderer->setDesignSize(engine::SceneRunner::current().getView()->getDesignResolutionSize());
        return launched;
    }
    // Steps by the runner's own interval, not by measured time, so a slow frame does not lengthen
    // the next step.
    void frame() {
        engine::SceneRunner::current().frame(engine::SceneRunner::current().getFrameInterval());
    }
    // Scenes and queued nodes go while the renderer is still installed, and the context goes last
    // because GL objects can only be deleted with a context. BM_StartToFirstFrame runs this twice
    // per pass, once directly and once through the destructor.
    void shutDown() {
        engine::SceneRunner::current().reset();
        engine::Node::drainReleaseQueue();
        engine::Renderer::install(nullptr);
        engine::TextRenderer::install(nullptr);
        engine::AudioEngine::install(nullptr);
        Host::install(nullptr);
        mRenderer = nullptr;
        mContext.reset();
    }
    ~HeadlessPlatform() { shutDown(); }

private:
    GameApplication mApp;
    std::string mDataDir = (std::filesystem::temp_directory_path() / "vorda-startup-bench").string();
    std::unique_ptr<engine::EglOffscreenContext> mContext;
    engine::GlesRenderer* mRenderer = nullptr;
};

void BM_MainMenuFrame(benchmark::State& state) {
    HeadlessPlatform platform;
    std::string error;
    // The short circuit matters: after a failed bringUp mRenderer is still null, and launch would
    // dereference it.
    if (!platform.bringUp(error) || !platform.launch()) {
        state.SkipWithError(("headless platform: " + error).c_str());
        return;
    }
    platform.frame();  // pictures and the label's text are made on the first frame
    for (auto _ : state) platform.frame();
    state.SetLabel("main menu, 480x800 offscreen");
}
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMillisecond);

void BM_StartToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        HeadlessPlatform platform;
        std::string error;
        // Starts after the platform object is constructed, so building GameApplication is not
        // counted.
        const auto start = std::chrono::steady_clock::now();
        if (!platform.bringUp(error) || !platform.launch()) {
            state.SkipWithError(("headless platform: " + error).c_str());
            return;
        }
        platform.frame();
        const auto end = std::chrono::steady_clock::now();
        // Manual timing takes seconds: a 0.05 s start is reported as 50 ms. Teardown comes after
        // end and stays out of the figure.
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        platform.shutDown();
    }
}
BENCHMARK(BM_StartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
