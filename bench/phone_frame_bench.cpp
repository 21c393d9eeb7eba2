// The phone library's frame at 1080 x 1920 beside a bare GLES2 program drawing the same quads.
//
// BM_PhoneDrawFrame: GameSurface::drawFrame (what nativeDrawFrame calls, under the game's lock)
// on an offscreen EGL context, through the phone's own surface renderer, with the assets read
// through a host as the phone reads them; glFinish after each frame, so the GPU's work counts as
// a phone's buffer swap would make it count. Scene 0 is the main menu, 1 the play scene of season
// 1 level 1.
//
// BM_BareQuads: the same frame's quads and polygons (recorded once from the same scene: corners,
// texture sizes, colours), drawn by a minimal GLES2 program of this file, one draw call each with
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

// Records a frame with the texture size of every quad.
class QuadRecorder : public engine::RecordingRenderer {
public:
    struct Sized {
        engine::RecordingRenderer::Quad quad;
        int textureWidth;
        int textureHeight;
    };
    void drawTexturedQuad(const engine::Texture& texture, const engine::Vec2 corners[4],
                          const engine::TextureRegion& region, const engine::Color4B& color) override {
        engine::RecordingRenderer::drawTexturedQuad(texture, corners, region, color);
        sized.push_back({quads().back(), texture.width(), texture.height()});
    }
    std::vector<Sized> sized;
};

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

struct RecordedFrame {
    std::vector<QuadRecorder::Sized> quads;
    std::vector<engine::RecordingRenderer::Polygon> polygons;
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

GLuint compile(GLenum type, const char* source) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

GLuint program(const char* vertex, const char* fragment) {
    const GLuint p = glCreateProgram();
    glAttachShader(p, compile(GL_VERTEX_SHADER, vertex));
    glAttachShader(p, compile(GL_FRAGMENT_SHADER, fragment));
    glBindAttribLocation(p, 0, "position");
    glBindAttribLocation(p, 1, "uv");
    glLinkProgram(p);
    return p;
}

void BM_BareQuads(benchmark::State& state) {
    const int scene = static_cast<int>(state.range(0));
    const RecordedFrame frame = record(scene);
    if (!haveContext(state)) return;
    const GLuint shader = program(
        "attribute vec2 position; attribute vec2 uv; attribute vec4 colour; varying vec2 vUv; varying vec4 vColour;"
        "void main() { vUv = uv; vColour = colour; gl_Position = vec4(position, 0.0, 1.0); }",
        "precision mediump float; varying vec2 vUv; varying vec4 vColour; uniform sampler2D tex;"
        "void main() { gl_FragColor = texture2D(tex, vUv) * vColour; }");
    glBindAttribLocation(shader, 2, "colour");
    glLinkProgram(shader);
    // A texture of each quad's size, half transparent; the polygons sample a white pixel.
    std::vector<GLuint> textures(frame.quads.size() + 1);
    glGenTextures(static_cast<GLsizei>(textures.size()), textures.data());
    for (size_t i = 0; i < textures.size(); ++i) {
        const bool white = i == frame.quads.size();
        const int w = white ? 1 : std::max(1, frame.quads[i].textureWidth);
        const int h = white ? 1 : std::max(1, frame.quads[i].textureHeight);
        std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 4, white ? 0xff : 0x80);
        glBindTexture(GL_TEXTURE_2D, textures[i]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    }
    // Every vertex of the frame: x, y in clip space, u, v, r, g, b, a. Quads are two triangles;
    // polygons are fans cut into triangles.
    std::vector<float> vertices;
    auto vertex = [&vertices](const engine::Vec2& p, float u, float v, float r, float g, float b, float a) {
        vertices.insert(vertices.end(), {p.x / 240.0f - 1.0f, p.y / 400.0f - 1.0f, u, v, r, g, b, a});
    };
    for (const auto& sized : frame.quads) {
        const auto& q = sized.quad;
        const float uv[4][2] = {{q.region.u0, q.region.v1}, {q.region.u1, q.region.v1},
                                {q.region.u1, q.region.v0}, {q.region.u0, q.region.v0}};
        for (int k : {0, 1, 2, 0, 2, 3}) {
            vertex(q.corners[k], uv[k][0], uv[k][1], q.color.r / 255.0f, q.color.g / 255.0f, q.color.b / 255.0f,
                   q.color.a / 255.0f);
        }
    }
    const auto polygonStart = static_cast<GLint>(vertices.size() / 8);
    for (const auto& polygon : frame.polygons) {
        for (size_t k = 1; k + 1 < polygon.vertices.size(); ++k) {
            for (size_t corner : {size_t{0}, k, k + 1}) {
                vertex(polygon.transform.transformPoint(polygon.vertices[corner]), 0.5f, 0.5f, polygon.color.r,
                       polygon.color.g, polygon.color.b, polygon.color.a);
            }
        }
    }
    const auto polygonCount = static_cast<GLsizei>(vertices.size() / 8) - polygonStart;
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glViewport(0, 0, WIDTH, HEIGHT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(shader);
    for (GLuint attribute : {0u, 1u, 2u}) glEnableVertexAttribArray(attribute);
    for (auto _ : state) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        // The vertices go up every frame, as a renderer that rebuilds its frame sends them.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                     GL_STREAM_DRAW);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 8 * sizeof(float), nullptr);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<const void*>(2 * sizeof(float)));
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<const void*>(4 * sizeof(float)));
        for (size_t i = 0; i < frame.quads.size(); ++i) {
            glBindTexture(GL_TEXTURE_2D, textures[i]);
            glDrawArrays(GL_TRIANGLES, static_cast<GLint>(i * 6), 6);
        }
        if (polygonCount > 0) {
            glBindTexture(GL_TEXTURE_2D, textures.back());
            glDrawArrays(GL_TRIANGLES, polygonStart, polygonCount);
        }
        glFinish();
    }
    for (GLuint attribute : {0u, 1u, 2u}) glDisableVertexAttribArray(attribute);
    glDeleteBuffers(1, &buffer);
    glDeleteTextures(static_cast<GLsizei>(textures.size()), textures.data());
    glDeleteProgram(shader);
    state.counters["quads"] = static_cast<double>(frame.quads.size());
    state.counters["polygons"] = static_cast<double>(frame.polygons.size());
    state.counters["draw_calls"] = static_cast<double>(frame.quads.size() + (polygonCount > 0 ? 1 : 0));
}

BENCHMARK(BM_PhoneDrawFrame)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareQuads)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PhoneDrawFrame)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareQuads)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
