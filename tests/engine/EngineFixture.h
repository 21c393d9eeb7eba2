/*
 * Set-up creates the directory, fills it with plain one-colour pictures and only then points the
 * file service at it. Tests step the scene runner by hand, and tear-down clears the scenes and
 * queued nodes before it deletes the directory.
 */
#pragma once

// A clean engine for each test: pictures written to a temporary asset directory, the recording
// renderer, fixed-width text, silent audio and a fresh scene runner.

#include <gtest/gtest.h>

#include "support/ScopedEngineServices.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/DiskFileSystem.h"
#include "engine/FileSystem.h"
#include "engine/FixedWidthTextRenderer.h"
#include "engine/Node.h"
#include "engine/RecordingRenderer.h"
#include "engine/SceneRunner.h"
#include "engine/SilentAudioEngine.h"
#include "engine/sdl/PictureDecoder.h"

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // A writable array, since mkdtemp replaces the X characters in place with the name it
        // picked.
        char pattern[] = "/tmp/vorda-engine-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        mDir = pattern;
        writePicture("btn.png", 40, 20, {255, 255, 255, 255});
        writePicture("btn_clicked.png", 40, 20, {128, 128, 128, 255});
        writePicture("btn_disabled.png", 40, 20, {60, 60, 60, 255});
        writePicture("wide.png", 60, 30, {255, 255, 255, 255});
        writePicture("dot.png", 10, 10, {255, 255, 255, 255});
        // The same directory serves both paths, so whatever a test writes goes away with the
        // pictures.
        mServices.setFiles(std::make_unique<engine::DiskFileSystem>(mDir, mDir));
        mRenderer = mServices.renderer();
        mAudio = mServices.audio();
    }

    void TearDown() override {
        // The runner is reset before the queue is drained, so nodes that the reset may queue are
        // released too.
        engine::SceneRunner::current().reset();
        engine::Node::drainReleaseQueue();
        // With an error code, a failed removal does not throw out of the tear-down.
        std::error_code ec;
        std::filesystem::remove_all(mDir, ec);
    }

    void writePicture(const std::string& name, int w, int h, engine::Color4B color) {
        engine::Image image(w, h);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                uint8_t* p = image.pixel(x, y);
                p[0] = color.r;
                p[1] = color.g;
                p[2] = color.b;
                p[3] = color.a;
            }
        }
        // A failed assertion returns from this helper only; the caller carries on, with the test
        // already marked as failed.
        ASSERT_TRUE(engine::PictureDecoder::writePng(image, mDir + "/" + name));
    }

    // Runs frames of 1/30 s for the given time.
    static void runFrames(int count, double dt = 1.0 / 30.0) {
        // The count is in frames, not seconds: 30 at the default step make one second.
        for (int i = 0; i < count; ++i) engine::SceneRunner::current().frame(dt);
    }

    ScopedEngineServices mServices;
    std::string mDir;
    engine::RecordingRenderer* mRenderer = nullptr;
    engine::SilentAudioEngine* mAudio = nullptr;
};
