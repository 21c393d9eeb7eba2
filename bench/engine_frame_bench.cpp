// Time of one frame of a headless run: a scene of 40 sprites, 20 labels and a custom drawing
// command of 60 lines, drawn through the GLES2 renderer on an offscreen EGL context; beside it the
// same frame's quads and polygons drawn by the bare GLES2 program of BareFrame.h.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "BareFrame.h"
#include "engine/ColorLayer.h"
#include "engine/DiskFileSystem.h"
#include "engine/FileSystem.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/RenderPass.h"
#include "engine/ScaleTo.h"
#include "engine/Scene.h"
#include "engine/SceneRunner.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"
#include "engine/View.h"
#include "engine/egl/EglOffscreenContext.h"
#include "engine/gles/GlesRenderer.h"
#include "engine/sdl/PictureDecoder.h"
#include "engine/sdl/TtfTextRenderer.h"

using namespace engine;

namespace {

// Its custom command strokes 60 short diagonal lines as filled quads, through whichever renderer
// is installed when the command runs, so the same layer serves both benchmarks.
class LinesLayer : public Layer {
public:
    void draw(RenderPass& pass, const Mat4& transform) override {
        // The lambda captures nothing and gets its matrix as an argument, so it holds no reference
        // to the layer.
        pass.addCustomCommand(transform, [](const Mat4& t) {
            Renderer& r = Renderer::current();
            // Paired with popMatrix below, so the loaded transform does not leak into whatever is
            // drawn next.
            r.pushMatrix();
            r.loadMatrix(t);
            r.setBlendFunc({BlendFactor::One, BlendFactor::OneMinusSrcAlpha});
            for (int i = 0; i < 60; ++i) {
                // Thirteen columns to a row, 35 apart; i / 13 has to stay an integer division to
                // give the row. For i = 59 that is column 7, row 4: (275, 545).
                const Vec2 a{30.0f + 35.0f * static_cast<float>(i % 13), 685.0f - 35.0f * static_cast<float>(i / 13)};
                const Vec2 b = a + Vec2{35.0f, -35.0f};
                const Vec2 d = (b - a).normalized();
                const Vec2 o{-d.y * 2.0f, d.x * 2.0f};
                // The corners go round the outline; swapping the last two would make the quad
                // cross itself.
                const Vec2 quad[4] = {a + o, b + o, b - o, a - o};
                r.drawSolidPolygon(quad, 4, {0.75f, 0.75f, 0.75f, 1.0f});
            }
            r.popMatrix();
        });
    }
};

// The scene's picture and services; the renderer is installed by the benchmark.
class FrameScene {
public:
    FrameScene() {
        std::filesystem::create_directories(mDir);
        Image dot(26, 26);
        for (auto& byte : dot.rgba) byte = 255;
        PictureDecoder::writePng(dot, mDir + "/dot.png");
        FileSystem::install(std::make_unique<DiskFileSystem>(mDir, mDir));
        TextRenderer::install(std::make_unique<TtfTextRenderer>());
        SceneRunner& runner = SceneRunner::current();
        runner.reset();
        runner.setView(std::make_unique<View>("vorda", Size{480, 800}));
        runner.getView()->setDesignResolutionSize(480, 800, ResolutionPolicy::ExactFit);

        auto scene = Scene::create();
        auto layer = std::make_shared<LinesLayer>();
        layer->addChild(ColorLayer::create({255, 255, 255, 255}), -1);
        for (int i = 0; i < 40; ++i) {
            auto sprite = Sprite::create("dot.png");
            sprite->setPosition(30.0f + 35.0f * static_cast<float>(i % 13), 685.0f - 35.0f * static_cast<float>(i / 13));
            sprite->setColor({46, 215, 210});
            // Half a second up and half a second down, which is 30 frames at the 1/30 s step used
            // here.
            sprite->runAction(Sequence::create({ScaleTo::create(0.5f, 1.5f), ScaleTo::create(0.5f, 1.0f)}));
            layer->addChild(sprite, 3);
        }
        for (int i = 0; i < 20; ++i) {
            auto label = Label::create(std::to_string(i), "DroidSans", 20);
            label->setColor({0, 0, 0});
            label->setPosition(30.0f + 35.0f * static_cast<float>(i % 13), 685.0f - 35.0f * static_cast<float>(i / 13));
            layer->addChild(label, 6);
        }
        scene->addChild(layer);
        runner.runWithScene(scene);
        runner.frame(1.0 / 30.0);  // labels render their textures once
    }
    // Nodes are released while the renderer, text and file services are still installed, and the
    // services go after them. This also uninstalls the renderer that the benchmark installed
    // before building the scene.
    ~FrameScene() {
        SceneRunner::current().reset();
        Node::drainReleaseQueue();
        Renderer::install(nullptr);
        TextRenderer::install(nullptr);
        FileSystem::install(nullptr);
        std::filesystem::remove_all(mDir);
    }

private:
    std::string mDir = (std::filesystem::temp_directory_path() / "vorda-frame-bench").string();
};

// The context is made before the renderer and the glGetString call, which need it, and is reset
// only after the inner block has torn down the scene and renderer.
void BM_HeadlessFrame(benchmark::State& state) {
    std::string error;
    auto context = EglOffscreenContext::create(480, 800, error);
    if (!context) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto created = std::make_unique<GlesRenderer>(Size{480, 800});
    GlesRenderer* renderer = created.get();
    state.SetLabel(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    Renderer::install(std::move(created));
    {
        FrameScene scene;
        for (auto _ : state) SceneRunner::current().frame(1.0 / 30.0);
        // Read inside the block, because the scene's destructor uninstalls the renderer this plain
        // pointer refers to.
        state.counters["draw_calls"] = renderer->drawCallsLastFrame();
    }
    context.reset();
}
BENCHMARK(BM_HeadlessFrame)->Unit(benchmark::kMicrosecond);

// Runs the scene once against a recorder, then times only the replay of what was recorded, with no
// scene or actions involved.
void BM_BareHeadlessFrame(benchmark::State& state) {
    bench::RecordedFrame recorded;
    {
        auto made = std::make_unique<bench::QuadRecorder>();
        bench::QuadRecorder* recorder = made.get();
        Renderer::install(std::move(made));
        FrameScene scene;
        // The scene's constructor has already run one frame into the recorder; without clearing,
        // the recording would hold two.
        recorder->clear();
        recorder->sized.clear();
        SceneRunner::current().frame(1.0 / 30.0);
        // Taken before the block ends, since the scene's destructor uninstalls the recorder.
        recorded = {recorder->sized, recorder->polygons()};
    }
    std::string error;
    auto context = EglOffscreenContext::create(480, 800, error);
    if (!context) {
        state.SkipWithError(error.c_str());
        return;
    }
    bench::BareFrame frame(recorded, 480, 800);
    for (auto _ : state) frame.draw();
    state.counters["draw_calls"] = frame.drawCalls();
}
BENCHMARK(BM_BareHeadlessFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
