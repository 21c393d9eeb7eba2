// The phone library's frame at 1080 x 1920 beside a bare GLES2 program drawing the same quads.
//
// BM_PhoneDrawFrame: GameSurface::drawFrame (what nativeDrawFrame calls, under the game's lock)
// on an offscreen EGL context, through the phone's own surface renderer, with the assets read
// through a host as the phone reads them; glFinish after each frame, so the GPU's work counts as
// a phone's buffer swap would make it count. Scene 0 is the main menu, 1 the play scene of season
// 1 level 1.
//
// BM_BareQuads: the same frame's quads and polygons (recorded once from the same scene: corners,
// texture sizes, colours), drawn by the minimal GLES2 program of BareFrame.h, one draw call each with
// alpha blending, on the same context: the floor for that many quads on this GPU.
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "BareFrame.h"
#include "game/GameApplication.h"
#include "app/MyGame.h"
#include "engine/AudioEngine.h"
#include "engine/Clock.h"
#include "engine/FileSystem.h"
#include "engine/KeyValueStore.h"
#include "engine/Node.h"
#include "engine/RecordingRenderer.h"
#include "engine/SceneRunner.h"
#include "engine/TextRenderer.h"
#include "engine/Texture.h"
#include "engine/egl/EglOffscreenContext.h"
#include "engine/gles/GlesRenderer.h"
#include "host/phone/GameSurface.h"
#include "host/phone/GlesSurfaceRenderer.h"
#include "host/phone/HostPlatform.h"
#include "host/phone/SurfaceRenderer.h"

namespace {

constexpr int WIDTH = 1080;
constexpr int HEIGHT = 1920;

// Assets from the source tree's assets/, as the package holds them; text as boxes of half the
// size a character (what a host's text engine costs is paid once per line, not per frame).
class DiskPlatform : public HostPlatform {
public:
    std::optional<std::string> readAsset(const std::string& path) override {
        std::ifstream in(std::string(VORDA_SOURCE_DIR) + "/assets/" + path, std::ios::binary);
        if (!in) return std::nullopt;
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    std::optional<TextImage> renderText(const std::string& text, const std::string&, float size, int, int, int,
                                        int) override {
        TextImage image;
        image.width = std::max(1, static_cast<int>(text.size()) * static_cast<int>(size / 2));
        image.height = std::max(1, static_cast<int>(size));
        image.argb.assign(static_cast<size_t>(image.width) * image.height, 0xffffffffu);
        return image;
    }
    void preloadEffect(const std::string&) override {}
    int playEffect(const std::string&, bool, float, float, float) override { return -1; }
    void stopEffect(int) override {}
    void pauseMusic() override {}
    void resumeMusic() override {}
    void finishGame() override {}
};

using bench::QuadRecorder;
using bench::RecordedFrame;

class RecordingSurface : public SurfaceRenderer {
public:
    void contextCreated(const engine::Size&) override {
        if (recorder != nullptr) return;
        auto made = std::make_unique<QuadRecorder>();
        recorder = made.get();
        engine::Renderer::install(std::move(made));
    }
    void setOutputSize(int, int) override {}
    bool isReady() const override { return recorder != nullptr; }
    QuadRecorder* recorder = nullptr;
};

// The game on a surface of 1080 x 1920 with a virtual clock that moves a 60 Hz refresh a frame.
class PhoneGame {
public:
    PhoneGame(SurfaceRenderer& renderer, const std::string& filesDir) : mSurface(mApp, mPlatform, renderer) {
        auto clock = std::make_unique<engine::VirtualClock>();
        mClock = clock.get();
        engine::Clock::install(std::move(clock));
        MyGame::resetStateForTests();
        MyGame::clearSceneStack();
        mSurface.init(filesDir, "en");
        mSurface.surfaceCreated();
        mSurface.surfaceChanged(WIDTH, HEIGHT);
        frames(60);
    }
    ~PhoneGame() {
        engine::SceneRunner::current().reset();
        engine::Node::drainReleaseQueue();
        engine::Renderer::install(nullptr);
        engine::FileSystem::install(nullptr);
        engine::KeyValueStore::install(nullptr);
        engine::TextRenderer::install(nullptr);
        engine::AudioEngine::install(nullptr);
        engine::Clock::install(nullptr);
        MyGame::resetStateForTests();
        MyGame::clearSceneStack();
    }
    void frame() {
        mClock->advanceMicros(16'667);
        mSurface.drawFrame();
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) frame();
    }
    // A tap at a design point, in the surface's pixels.
    void tap(float x, float y) {
        const float px = x * WIDTH / 480.0f;
        const float py = (800.0f - y) * HEIGHT / 800.0f;
        mSurface.touch(0, 0, px, py);
        mSurface.touch(2, 0, px, py);
        frames(60);
    }
    // Scene 0 the main menu, 1 season 1 level 1.
    void enter(int scene) {
        if (scene == 1) {
            tap(240, 399);
            tap(84, 550);
            tap(50, 660);
        }
    }

private:
    GameApplication mApp;
    DiskPlatform mPlatform;
    GameSurface mSurface;
    engine::VirtualClock* mClock = nullptr;
};

std::string filesDir() {
    const std::string dir = (std::filesystem::temp_directory_path() / "vorda-phone-frame-bench").string();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

RecordedFrame record(int scene) {
    RecordingSurface surface;
    PhoneGame game(surface, filesDir());
    game.enter(scene);
    surface.recorder->clear();
    surface.recorder->sized.clear();
    game.frame();
    return {surface.recorder->sized, surface.recorder->polygons()};
}

std::unique_ptr<engine::EglOffscreenContext>& context() {
    static std::unique_ptr<engine::EglOffscreenContext> instance;
    return instance;
}

bool haveContext(benchmark::State& state) {
    std::string error;
    if (!context()) context() = engine::EglOffscreenContext::create(WIDTH, HEIGHT, error);
    if (!context()) {
        state.SkipWithError(("no EGL context: " + error).c_str());
        return false;
    }
    context()->makeCurrent();
    return true;
}

void BM_PhoneDrawFrame(benchmark::State& state) {
    if (!haveContext(state)) return;
    const int scene = static_cast<int>(state.range(0));
    const RecordedFrame recorded = record(scene);  // for the counters only, before this game starts
    GlesSurfaceRenderer renderer;
    PhoneGame game(renderer, filesDir());
    game.enter(scene);
    for (auto _ : state) {
        game.frame();
        glFinish();
    }
    state.counters["draw_calls"] =
        static_cast<double>(static_cast<engine::GlesRenderer&>(engine::Renderer::current()).drawCallsLastFrame());
    state.counters["quads"] = static_cast<double>(recorded.quads.size());
    state.counters["polygons"] = static_cast<double>(recorded.polygons.size());
    state.SetLabel(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
}

void BM_BareQuads(benchmark::State& state) {
    const int scene = static_cast<int>(state.range(0));
    const RecordedFrame recorded = record(scene);
    if (!haveContext(state)) return;
    bench::BareFrame frame(recorded, WIDTH, HEIGHT);
    for (auto _ : state) {
        frame.draw();
        glFinish();
    }
    state.counters["quads"] = static_cast<double>(recorded.quads.size());
    state.counters["polygons"] = static_cast<double>(recorded.polygons.size());
    state.counters["draw_calls"] = static_cast<double>(frame.drawCalls());
}

BENCHMARK(BM_PhoneDrawFrame)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareQuads)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PhoneDrawFrame)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareQuads)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
