/*
 * Lets a test drive the phone host through its entry points and then look at what the game asked
 * for. launch brings the GameSurface up, touchAt feeds it touches, and drawFor moves the virtual
 * clock and draws, so game time does not depend on the machine's speed. Requests to the host end
 * up in the lists of mPlatform and mRenderer, which the test reads directly. The engine's services
 * are reached through static calls and outlive a single test, so SetUp and TearDown reset them
 * around it, and launch has to come before drawing or tapping.
 */
#pragma once

// The phone host without a VM: a platform that serves the shipped assets as the host's packaged
// files and records every other call, a surface renderer that records instead of drawing, the
// virtual clock, and a fresh writable directory.

#include <gtest/gtest.h>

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
#include "engine/Locale.h"
#include "engine/Node.h"
#include "engine/RecordingRenderer.h"
#include "engine/Scene.h"
#include "engine/SceneRunner.h"
#include "engine/TextRenderer.h"
#include "host/phone/GameSurface.h"
#include "host/phone/HostPlatform.h"
#include "host/phone/SurfaceRenderer.h"

class RecordingPlatform : public HostPlatform {
public:
    std::optional<std::string> readAsset(const std::string& path) override {
        // Noted before the file is opened, so a path that ends up in assetMisses is in this list
        // too.
        assetReads.push_back(path);
        std::ifstream in;
        if (path.rfind("res/", 0) == 0) in.open(std::string(VORDA_SOURCE_DIR) + "/assets/" + path, std::ios::binary);
        if (!in) {
            assetMisses.push_back(path);
            return std::nullopt;
        }
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    std::optional<TextImage> renderText(const std::string& text, const std::string&, float size, int width,
                                        int height, int, int) override {
        // The request is recorded before drawsText is looked at, so a test can check what was
        // asked for even when no image comes back.
        texts.push_back(text);
        textRequests.push_back({text, size, width, height});
        if (!drawsText) return std::nullopt;
        // Every character a cell of half the size, the line as high as the size.
        TextImage image;
        // Half the size is cut to a whole number before it is multiplied: at size 25 a cell is 12
        // wide and "abc" 36. The length counts bytes, so a character of three UTF-8 bytes takes
        // three cells.
        image.width = static_cast<int>(text.size()) * static_cast<int>(size / 2);
        image.height = static_cast<int>(size);
        image.argb.assign(static_cast<size_t>(image.width) * image.height, 0x80ffffffu);
        return image;
    }
    void preloadEffect(const std::string& path) override { calls.push_back("preloadEffect " + path); }
    // The id is the same for every effect, so stopping the effect with the id returned here is
    // recorded as "stopEffect 7". The flag and the three numbers are not recorded.
    int playEffect(const std::string& path, bool, float, float, float) override {
        calls.push_back("playEffect " + path);
        return 7;
    }
    void stopEffect(int id) override { calls.push_back("stopEffect " + std::to_string(id)); }
    void pauseMusic() override { calls.push_back("pauseMusic"); }
    void resumeMusic() override { calls.push_back("resumeMusic"); }
    void finishGame() override { calls.push_back("finishGame"); }

    // Counts exact matches of the whole entry, argument included: "playEffect" alone does not
    // match "playEffect " followed by a path.
    int count(const std::string& call) const {
        int n = 0;
        for (const auto& c : calls) n += c == call ? 1 : 0;
        return n;
    }

    // Set to false to make renderText fail as a host without text drawing would.
    bool drawsText = true;
    std::vector<std::string> assetReads;
    std::vector<std::string> assetMisses;
    std::vector<std::string> texts;
    struct TextRequest {
        std::string text;
        float size;
        int width;
        int height;
    };
    std::vector<TextRequest> textRequests;
    std::vector<std::string> calls;
};

class RecordingSurfaceRenderer : public SurfaceRenderer {
public:
    // Only the first context installs a renderer; later ones just raise the count, so what was
    // recorded before a context was replaced stays readable.
    void contextCreated(const engine::Size&) override {
        ++contexts;
        if (renderer == nullptr) {
            auto made = std::make_unique<engine::RecordingRenderer>();
            renderer = made.get();
            engine::Renderer::install(std::move(made));
        }
    }
    void setOutputSize(int w, int h) override { outputSizes.emplace_back(w, h); }
    bool isReady() const override { return renderer != nullptr; }

    int contexts = 0;
    // Not owned: the object is handed to engine::Renderer, and this pointer must not be used once
    // another renderer is installed, as TearDown does.
    engine::RecordingRenderer* renderer = nullptr;
    std::vector<std::pair<int, int>> outputSizes;
};

class PhoneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the directory's name over the X's, so this has to be a writable array,
        // and mFilesDir can copy it only after the call.
        char pattern[] = "/tmp/vorda-phone-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        mFilesDir = pattern;
        auto clock = std::make_unique<engine::VirtualClock>();
        // Taken before the move, which leaves the local pointer null.
        mClock = clock.get();
        engine::Clock::install(std::move(clock));
        MyGame::resetStateForTests();
        MyGame::clearSceneStack();
        engine::SceneRunner::current().reset();
    }

    void TearDown() override {
        // Scenes and the nodes waiting for release go first, while the surface, the renderer and
        // the other services are still there for their destructors. The surface follows, and only
        // then are the services taken away.
        engine::SceneRunner::current().reset();
        engine::Node::drainReleaseQueue();
        mSurface.reset();
        engine::Renderer::install(nullptr);
        engine::FileSystem::install(nullptr);
        engine::KeyValueStore::install(nullptr);
        engine::TextRenderer::install(nullptr);
        engine::AudioEngine::install(nullptr);
        engine::Clock::install(nullptr);
        engine::Locale::setLanguageCode("");
        MyGame::resetStateForTests();
        MyGame::clearSceneStack();
        std::error_code ec;
        // The overload with an error code does not throw, so a failed clean-up does not fail the
        // test.
        std::filesystem::remove_all(mFilesDir, ec);
    }

    GameSurface& surface() {
        // Built on first use, so a test can adjust mPlatform before the host exists; later calls
        // return the same surface.
        if (!mSurface) mSurface = std::make_unique<GameSurface>(mApp, mPlatform, mRenderer);
        return *mSurface;
    }

    // init, a context and a 960 x 1600 surface: the game starts on its main menu.
    void launch(const std::string& language = "en") {
        surface().init(mFilesDir, language);
        surface().surfaceCreated();
        surface().surfaceChanged(WIDTH, HEIGHT);
    }

    // Frames at the refresh rate of a phone for the given time.
    void drawFor(double seconds) {
        // Rounded to the nearest frame: 0.5 s gives 30 frames, which move the clock by 500,010
        // microseconds. Less than half a frame draws nothing.
        const int frames = static_cast<int>(seconds * 60.0 + 0.5);
        for (int i = 0; i < frames; ++i) {
            mClock->advanceMicros(16'667);
            surface().drawFrame();
        }
    }

    // A touch at a design point, sent in the surface's pixels (y down).
    void touchAt(int action, int id, float designX, float designY) {
        // The surface is twice a design of 480 x 800, whose y runs up: design point (240, 700)
        // becomes pixel (480, 200).
        surface().touch(action, id, designX * 2.0f, (800.0f - designY) * 2.0f);
    }
    // Both events carry the same id and point with no frame between them; the 30 frames drawn
    // afterwards give the game time to react.
    void tapAt(float designX, float designY) {
        touchAt(0, 0, designX, designY);
        touchAt(2, 0, designX, designY);
        drawFor(0.5);
    }

    // Names the first child of the running scene, not the scene itself; empty when there is no
    // scene or it has no children.
    static std::string runningClass() {
        engine::Scene* scene = engine::SceneRunner::current().getRunningScene();
        if (scene == nullptr || scene->getChildren().empty()) return "";
        return scene->getChildren().front()->className();
    }

    static constexpr int WIDTH = 960;
    static constexpr int HEIGHT = 1600;

    std::string mFilesDir;
    engine::VirtualClock* mClock = nullptr;
    GameApplication mApp;
    RecordingPlatform mPlatform;
    RecordingSurfaceRenderer mRenderer;
    // Declared after the application, platform and renderer it is built from, so it is destroyed
    // before them.
    std::unique_ptr<GameSurface> mSurface;
};
