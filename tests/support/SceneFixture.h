#pragma once

// A clean game for scene tests: a temporary asset root (res/ on the search path) with small
// pictures, the recording renderer, fixed-width text, silent audio, an in-memory settings store,
// a desktop host whose report lines are kept, and a fresh scene runner with the 480 x 800 design.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/AssetFixture.h"
#include "support/ScopedGameServices.h"
#include "app/MyGame.h"
#include "engine/FixedWidthTextRenderer.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/SceneRunner.h"
#include "engine/SilentAudioEngine.h"
#include "engine/sdl/PictureDecoder.h"
#include "host/DesktopHost.h"

class SceneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        mAudio = mServices.audio();
        mServices.setHost(std::make_unique<DesktopHost>(
            [this](const std::string& line) { mHostLines.push_back(line); }, "1.0.0"));
    }

    // A picture of one colour in res/.
    void writePicture(const std::string& name, int w, int h) {
        engine::Image image(w, h);
        for (auto& byte : image.rgba) byte = 200;
        ASSERT_TRUE(engine::PictureDecoder::writePng(image, (mAssets.root() / "res" / name).string()));
    }
    // A button picture with its pressed and disabled variants.
    void writeButton(const std::string& name, int w, int h) {
        writePicture(name + ".png", w, h);
        writePicture(name + "_clicked.png", w, h);
        writePicture(name + "_disabled.png", w, h);
    }

    // The pictures without which the play scene does not build.
    void writePlayScenePictures() {
        writePicture("game_bg01.png", 480, 800);
        writePicture("star.png", 30, 30);
        writePicture("dot_normal.png", 30, 30);
        for (const char* name : {"back_btn", "level_reset", "share_btn", "solution", "hint", "level_edit",
                                 "level_copy", "level_delete"})
            writeButton(name, 60, 60);
    }

    static engine::SceneRunner& runner() { return engine::SceneRunner::current(); }
    static void tap(float x, float y) {
        runner().deliverTouch(engine::SceneRunner::TouchPhase::Began, {x, y});
        runner().deliverTouch(engine::SceneRunner::TouchPhase::Ended, {x, y});
    }
    // The running scene's first layer, and it as a T (null when it is not one).
    static engine::Node* runningLayer() {
        engine::Scene* scene = runner().getRunningScene();
        return scene && !scene->getChildren().empty() ? scene->getChildren().front().get() : nullptr;
    }
    template <class T>
    static T* runningAs() {
        return dynamic_cast<T*>(runningLayer());
    }
    // Advances the game by `seconds` in frames of `dt`.
    static void wait(double seconds, double dt = 1.0 / 30.0) {
        const int frames = static_cast<int>(seconds / dt + 0.5);
        for (int i = 0; i < frames; ++i) runner().frame(dt);
    }
    std::vector<std::string> playedEffects() const {
        std::vector<std::string> files;
        for (const auto& call : mAudio->calls())
            if (call.operation == "playEffect") files.push_back(call.file);
        return files;
    }

    ScopedGameServices mServices;
    AssetFixture mAssets;
    engine::SilentAudioEngine* mAudio = nullptr;
    std::vector<std::string> mHostLines;
};
