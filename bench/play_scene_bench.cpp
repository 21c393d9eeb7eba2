// The play scene under load: one frame while a finger draws a stroke across a level of 28 dots and
// 60 lines (the touch, the stroke rules, timers and actions, the drawing of the lines and sprites),
// and the building of the play scene for that level (reading the season file included).
//
// Frames are measured twice: through the recording renderer, which counts the game's own CPU work
// per frame, and through the GLES2 renderer on an offscreen EGL context, which also rasterises (in
// software on Mesa's llvmpipe) as headless runs do; its counter is the frame's draw calls.
//
// The frame of the largest shipped level (season 3 level 130: 34 dots, 61 lines) is timed beside
// its floor in the same process: the same quads and polygons drawn by the bare GLES2 program of
// BareFrame.h, each frame cleared, drawn and one pixel read back (which waits for the drawing).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "BareFrame.h"
#include "app/MyGame.h"
#include "engine/DiskFileSystem.h"
#include "engine/FileSystem.h"
#include "engine/FixedWidthTextRenderer.h"
#include "engine/MemoryKeyValueStore.h"
#include "engine/RecordingRenderer.h"
#include "engine/Scene.h"
#include "engine/SceneRunner.h"
#include "engine/SilentAudioEngine.h"
#include "engine/View.h"
#include "engine/egl/EglOffscreenContext.h"
#include "engine/gles/GlesRenderer.h"
#include "engine/sdl/TtfTextRenderer.h"
#include "host/DesktopHost.h"
#include "play/PlayLayer.h"

namespace {

constexpr int COLS = 4;
constexpr int ROWS = 7;

int cellOf(int dot) { return (2 + 2 * (dot / COLS)) * GRID_COLS + 2 + 3 * (dot % COLS); }

// 28 dots on a 4 x 7 lattice; 21 horizontal, 24 vertical and 15 diagonal lines, some of them
// double, one-way or direction lines, and green dots that turn the direction lines.
std::string seasonText() {
    std::string dots, lines;
    for (int d = 0; d < COLS * ROWS; ++d) {
        const int type = d % 9 == 4 ? DOT_TRIGGER_DIR : DOT_NORMAL;
        dots += "      <dot idx=\"" + std::to_string(d) + "\" type=\"" + std::to_string(type) + "\" pos=\"" +
                std::to_string(cellOf(d)) + "\"/>\n";
    }
    int count = 0;
    auto line = [&](int a, int b) {
        int type = LINE_NORMAL, status = STATUS_BOTH_WAYS;
        if (count % 5 == 1) type = LINE_DOUBLE;
        if (count % 7 == 3) status = STATUS_ONE_SIDE;
        if (count % 11 == 6) type = LINE_DIRECTION, status = STATUS_FORWARD;
        lines += "      <line type=\"" + std::to_string(type) + "\" dot1=\"" + std::to_string(a) + "\" dot2=\"" +
                 std::to_string(b) + "\" status=\"" + std::to_string(status) + "\"/>\n";
        ++count;
    };
    for (int r = 0; r < ROWS; ++r)
        for (int c = 0; c + 1 < COLS; ++c) line(r * COLS + c, r * COLS + c + 1);
    for (int r = 0; r + 1 < ROWS; ++r)
        for (int c = 0; c < COLS; ++c) line(r * COLS + c, (r + 1) * COLS + c);
    for (int r = 0; r + 1 < ROWS && count < 60; ++r)
        for (int c = 0; c + 1 < COLS && count < 60; ++c) line(r * COLS + c, (r + 1) * COLS + c + 1);
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<season version=\"2\" level_cnt=\"1\" encription=\"false\" name=\"\" author=\"\" comments=\"\">\n\n"
           "  <level-1>\n    <dots>\n" + dots + "    </dots>\n\n    <lines>\n" + lines +
           "    </lines>\n\n    <solution idxlist=\"0,1,2,3\"/>\n  </level-1>\n\n\n</season>\n";
}

// The game's services for one benchmark: the shipped pictures, a season of the big level, and
// silent audio, settings and host.
class PlayBench {
public:
    PlayBench() {
        mDir = std::filesystem::temp_directory_path() / ("vorda-play-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(mDir / "res");
        std::ofstream(mDir / "res" / "[level]rseason_1.xml") << seasonText();
        auto fs = std::make_unique<engine::DiskFileSystem>(mDir.string(), mDir.string());
        fs->addSearchPath("res");
        fs->addSearchPath(std::string(VORDA_SOURCE_DIR) + "/assets/res");
        engine::FileSystem::install(std::move(fs));
        engine::AudioEngine::install(std::make_unique<engine::SilentAudioEngine>());
        engine::KeyValueStore::install(std::make_unique<engine::MemoryKeyValueStore>());
        Host::install(std::make_unique<DesktopHost>([](const std::string&) {}, "bench"));
        MyGame::resetStateForTests();
        MyGame::setGameMode(MODE_NORMAL);
        MyGame::setLevelCleared(5);  // no help guide on the level
        engine::SceneRunner::current().reset();
    }
    ~PlayBench() {
        engine::SceneRunner::current().reset();
        engine::Node::drainReleaseQueue();
        Host::install(nullptr);
        engine::AudioEngine::install(nullptr);
        engine::KeyValueStore::install(nullptr);
        engine::FileSystem::install(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(mDir, ec);
    }

    // One frame of a finger that sweeps over the lattice: it goes down on a dot, moves through
    // the dots in a serpentine and back, and starts again with a fresh stroke after 240 frames.
    static void strokeFrame(int frame) {
        engine::SceneRunner& runner = engine::SceneRunner::current();
        const int step = frame % 240;
        auto* layer = dynamic_cast<PlayLayer*>(runner.getRunningScene()->getChildren().front().get());
        if (step == 0) {
            layer->resetLevel();
            runner.queueTouch(engine::SceneRunner::TouchPhase::Began, LevelEditorLayer::getDotPointByPos(cellOf(0)));
        } else {
            // Four frames per dot: three between dots, one on the dot.
            const int along = step / 4 % (COLS * ROWS);
            const int row = along / COLS;
            const int col = row % 2 == 0 ? along % COLS : COLS - 1 - along % COLS;
            const engine::Vec2 target = LevelEditorLayer::getDotPointByPos(cellOf(row * COLS + col));
            const float t = static_cast<float>(step % 4 + 1) / 4.0f;
            const engine::Vec2 from = layer->getTrackingStartPt();
            runner.queueTouch(engine::SceneRunner::TouchPhase::Moved, from + (target - from) * t);
        }
        runner.frame(1.0 / 30.0);
    }

private:
    std::filesystem::path mDir;
};

void BM_PlayFrameWhileStroking(benchmark::State& state) {
    PlayBench bench;
    engine::Renderer::install(std::make_unique<engine::RecordingRenderer>());
    auto* recorder = static_cast<engine::RecordingRenderer*>(&engine::Renderer::current());
    engine::TextRenderer::install(std::make_unique<engine::FixedWidthTextRenderer>());
    engine::SceneRunner::current().runWithScene(PlayLayer::scene(1, 1));
    auto* layer = dynamic_cast<PlayLayer*>(engine::SceneRunner::current().getRunningScene()->getChildren().front().get());
    int frame = 0;
    size_t longestPath = 0;
    for (auto _ : state) {
        PlayBench::strokeFrame(frame++);
        recorder->clear();
        longestPath = std::max(longestPath, layer->getUserSolvs().size());
    }
    state.counters["longest_path"] = static_cast<double>(longestPath);
    state.SetLabel("recording renderer");
    engine::SceneRunner::current().reset();
    engine::Node::drainReleaseQueue();
    engine::Renderer::install(nullptr);
}
BENCHMARK(BM_PlayFrameWhileStroking)->Unit(benchmark::kMicrosecond);

void BM_PlayFrameWhileStrokingGles(benchmark::State& state) {
    PlayBench bench;
    std::string error;
    auto context = engine::EglOffscreenContext::create(480, 800, error);
    if (!context) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto created = std::make_unique<engine::GlesRenderer>(engine::Size{480, 800});
    engine::GlesRenderer* renderer = created.get();
    state.SetLabel(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    engine::Renderer::install(std::move(created));
    engine::TextRenderer::install(std::make_unique<engine::TtfTextRenderer>());
    engine::SceneRunner& runner = engine::SceneRunner::current();
    runner.setView(std::make_unique<engine::View>("vorda", engine::Size{480, 800}));
    runner.getView()->setDesignResolutionSize(480, 800, engine::ResolutionPolicy::ExactFit);
    runner.runWithScene(PlayLayer::scene(1, 1));
    runner.frame(1.0 / 30.0);  // labels render their textures once
    // With an argument of 1 each frame also reads a pixel back, which waits until the driver has
    // drawn the frame, not only received it.
    const bool waitForPixels = state.range(0) != 0;
    int frame = 1;
    int drawCalls = 0;
    for (auto _ : state) {
        PlayBench::strokeFrame(frame++);
        drawCalls = std::max(drawCalls, renderer->drawCallsLastFrame());
        if (waitForPixels) {
            GLubyte pixel[4];
            glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        }
    }
    state.counters["draw_calls"] = drawCalls;
    runner.reset();
    engine::Node::drainReleaseQueue();
    engine::Renderer::install(nullptr);
    engine::TextRenderer::install(nullptr);
}
BENCHMARK(BM_PlayFrameWhileStrokingGles)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
// The CPU time of every thread of the process, the rasteriser's included: the work of a frame,
// which a loaded machine changes less than the time it takes.
BENCHMARK(BM_PlayFrameWhileStrokingGles)->Arg(1)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

// Times the bare GLES2 program over a recorded frame: the same quads drawn and one pixel read back,
// as the game's frame benchmarks do.
void timeBareFrame(benchmark::State& state, const bench::RecordedFrame& recorded) {
    std::string error;
    auto context = engine::EglOffscreenContext::create(480, 800, error);
    if (!context) {
        state.SkipWithError(error.c_str());
        return;
    }
    bench::BareFrame frame(recorded, 480, 800);
    for (auto _ : state) {
        frame.draw();
        GLubyte pixel[4];
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    }
    state.counters["draw_calls"] = frame.drawCalls();
}

// The floor of the stroking frame: a frame of the same stroke (half way through its sweep) recorded
// and drawn by the bare program, one pixel read back each frame as BM_PlayFrameWhileStrokingGles/1.
void BM_BareFrameWhileStroking(benchmark::State& state) {
    bench::RecordedFrame recorded;
    {
        PlayBench bench;
        auto made = std::make_unique<bench::QuadRecorder>();
        bench::QuadRecorder* recorder = made.get();
        engine::Renderer::install(std::move(made));
        engine::TextRenderer::install(std::make_unique<engine::TtfTextRenderer>());
        engine::SceneRunner::current().runWithScene(PlayLayer::scene(1, 1));
        for (int frame = 0; frame < 120; ++frame) PlayBench::strokeFrame(frame);
        recorder->clear();
        recorder->sized.clear();
        PlayBench::strokeFrame(120);
        recorded = {recorder->sized, recorder->polygons()};
        engine::SceneRunner::current().reset();
        engine::Node::drainReleaseQueue();
        engine::Renderer::install(nullptr);
        engine::TextRenderer::install(nullptr);
    }
    timeBareFrame(state, recorded);
}
BENCHMARK(BM_BareFrameWhileStroking)->Unit(benchmark::kMicrosecond);

constexpr int LARGEST_SEASON = 3;
constexpr int LARGEST_LEVEL = 130;

// The largest level's play scene with the real fonts on the installed renderer, one frame drawn
// (labels make their textures on their first frame).
void enterLargestLevel() {
    engine::TextRenderer::install(std::make_unique<engine::TtfTextRenderer>());
    engine::SceneRunner& runner = engine::SceneRunner::current();
    runner.setView(std::make_unique<engine::View>("vorda", engine::Size{480, 800}));
    runner.getView()->setDesignResolutionSize(480, 800, engine::ResolutionPolicy::ExactFit);
    runner.runWithScene(PlayLayer::scene(LARGEST_SEASON, LARGEST_LEVEL));
    runner.frame(1.0 / 30.0);
}

void leaveScene() {
    engine::SceneRunner::current().reset();
    engine::Node::drainReleaseQueue();
    engine::Renderer::install(nullptr);
    engine::TextRenderer::install(nullptr);
}

void BM_PlayFrameLargestLevel(benchmark::State& state) {
    PlayBench bench;
    std::string error;
    auto context = engine::EglOffscreenContext::create(480, 800, error);
    if (!context) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto created = std::make_unique<engine::GlesRenderer>(engine::Size{480, 800});
    engine::GlesRenderer* renderer = created.get();
    engine::Renderer::install(std::move(created));
    enterLargestLevel();
    for (auto _ : state) {
        engine::SceneRunner::current().frame(1.0 / 30.0);
        GLubyte pixel[4];
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    }
    state.counters["draw_calls"] = renderer->drawCallsLastFrame();
    state.SetLabel(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    leaveScene();
}
BENCHMARK(BM_PlayFrameLargestLevel)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayFrameLargestLevel)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

void BM_BareFrameLargestLevel(benchmark::State& state) {
    bench::RecordedFrame recorded;
    {
        PlayBench bench;
        auto made = std::make_unique<bench::QuadRecorder>();
        bench::QuadRecorder* recorder = made.get();
        engine::Renderer::install(std::move(made));
        enterLargestLevel();
        recorder->clear();
        recorder->sized.clear();
        engine::SceneRunner::current().frame(1.0 / 30.0);
        recorded = {recorder->sized, recorder->polygons()};
        leaveScene();
    }
    timeBareFrame(state, recorded);
    state.counters["quads"] = static_cast<double>(recorded.quads.size());
    state.counters["polygons"] = static_cast<double>(recorded.polygons.size());
}
BENCHMARK(BM_BareFrameLargestLevel)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareFrameLargestLevel)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

void BM_BuildPlayScene(benchmark::State& state) {
    PlayBench bench;
    engine::Renderer::install(std::make_unique<engine::RecordingRenderer>());
    engine::TextRenderer::install(std::make_unique<engine::FixedWidthTextRenderer>());
    size_t dots = 0, lines = 0;
    for (auto _ : state) {
        auto scene = PlayLayer::scene(1, 1);
        auto* layer = dynamic_cast<PlayLayer*>(scene->getChildren().front().get());
        dots = layer->getLevelData().getDots().size();
        lines = layer->getLevelData().getLines().size();
        benchmark::DoNotOptimize(layer);
        state.PauseTiming();
        scene.reset();
        engine::Node::drainReleaseQueue();
        state.ResumeTiming();
    }
    state.counters["dots"] = static_cast<double>(dots);
    state.counters["lines"] = static_cast<double>(lines);
    engine::Renderer::install(nullptr);
}
BENCHMARK(BM_BuildPlayScene)->Unit(benchmark::kMillisecond);

}  // namespace
