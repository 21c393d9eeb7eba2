/*
 * Runs the desktop window services against a real scene: a back key or MyGame call goes to the
 * DesktopHost, whose actions come from DesktopWindowServices and show up as dialogs, a shaking
 * scene or a started opener program. Tests drive this with taps and waits, then look at the
 * running scene, the recorded host lines and the stored settings. The last test calls the opener
 * directly and swaps in a script of its own through PATH.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "support/SceneFixture.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "host/desktop/DesktopWindowServices.h"
#include "game/NativeGame.h"
#include "app/FSAlertLayer.h"
#include "ui/MainMenuLayer.h"

namespace {

class WindowServicesTest : public SceneFixture {
protected:
    // The base fixture comes first, then the pictures, then the host, and the menu scene last, so
    // the scene starts with its assets and host in place.
    void SetUp() override {
        SceneFixture::SetUp();
        writePicture("ok.png", 80, 60);
        writeButton("cancel", 80, 60);
        mServices.setHost(std::make_unique<DesktopHost>(
            [this](const std::string& line) { mHostLines.push_back(line); }, "1.0.0", DesktopLinks{},
            services.actions()));
        runner().runWithScene(MainMenuLayer::scene());
    }
    // Looks only at direct children of the running scene. The pointers do not own the dialogs, so
    // fetch the list again after any step that may close one.
    static std::vector<FSAlertLayer*> dialogs() {
        std::vector<FSAlertLayer*> found;
        for (const auto& child : runner().getRunningScene()->getChildren())
            if (auto* d = dynamic_cast<FSAlertLayer*>(child.get())) found.push_back(d);
        return found;
    }
    static std::string dialogText(FSAlertLayer* dialog) {
        for (const auto& child : dialog->getChildren())
            if (auto* label = dynamic_cast<engine::Label*>(child.get())) return label->getString();
        return {};
    }

    DesktopWindowServices services;
};

TEST_F(WindowServicesTest, BackOnTheMenuAsksForTheExitDialogWhoseOkSavesAndEndsTheGame) {
    MyGame::setVibratorOn(false);
    NativeGame::onBackKey();
    EXPECT_EQ(mHostLines.back(), R"({"host":"showExitDlg","args":[]})");
    ASSERT_EQ(dialogs().size(), 1u);
    EXPECT_EQ(dialogText(dialogs()[0]), "Quit vorda?");
    EXPECT_EQ(dialogs()[0]->getLocalZOrder(), FSAlertLayer::Z_ORDER);
    EXPECT_FALSE(runner().isMainLoopEnded());

    tap(190, 315);  // OK, left of the centre
    EXPECT_TRUE(runner().isMainLoopEnded());
    // The fallback is true, so false can only come from a stored value.
    EXPECT_FALSE(engine::KeyValueStore::current().getBool("gVibratorOn", true));
}

TEST_F(WindowServicesTest, CancelOrASecondBackKeepsTheGameRunning) {
    NativeGame::onBackKey();
    tap(290, 315);  // cancel
    EXPECT_TRUE(dialogs().empty());
    EXPECT_EQ(playedEffects(), std::vector<std::string>{"click.wav"});

    NativeGame::onBackKey();
    ASSERT_EQ(dialogs().size(), 1u);
    NativeGame::onBackKey();  // the back key dismisses the open dialog
    EXPECT_TRUE(dialogs().empty());
    EXPECT_FALSE(runner().isMainLoopEnded());
}

TEST_F(WindowServicesTest, BackAwayFromTheMenuStepsBack) {
    // Puts the menu on the stack to return to; the empty scene set next is what makes the back key
    // act away from the menu.
    MyGame::pushScene("MainMenuLayer", 0, 0);
    runner().replaceScene(engine::Scene::create());
    NativeGame::onBackKey();
    // The empty check must come first, since back() on an empty vector is undefined.
    EXPECT_TRUE(mHostLines.empty() || mHostLines.back() != R"({"host":"showExitDlg","args":[]})");
    EXPECT_EQ(runner().getRunningScene()->getChildren().front()->className(), "MainMenuLayer");
    EXPECT_TRUE(MyGame::isMainScene());
}

TEST_F(WindowServicesTest, VibrationShakesThePictureAndPutsItBack) {
    MyGame::setVibratorOn(true);
    engine::Scene* scene = runner().getRunningScene();
    MyGame::playVibrate();
    MyGame::playVibrate();  // a shake in progress is not doubled
    EXPECT_EQ(scene->getNumberOfRunningActions(), 1);
    wait(0.06);
    EXPECT_NE(scene->getPosition(), (engine::Vec2{0, 0}));
    wait(0.3);
    EXPECT_EQ(scene->getPosition(), (engine::Vec2{0, 0}));
}

TEST_F(WindowServicesTest, SharingSaysWhatBecameOfTheText) {
    MyGame::shareCustomLevels("LEVELS");
    ASSERT_EQ(dialogs().size(), 1u);
    // Without a video subsystem there is no clipboard: the toast says so rather than claiming a copy.
    EXPECT_EQ(dialogText(dialogs()[0]), "The clipboard is not available.");
    // No tap here: the message has to go away by itself.
    wait(2.1);
    EXPECT_TRUE(dialogs().empty());
}

TEST_F(WindowServicesTest, LinksReachTheOpenerAsOneArgumentWithoutAShell) {
    const auto bin = mAssets.root() / "bin";
    std::filesystem::create_directories(bin);
    const auto record = mAssets.root() / "opened.txt";
    {
        // The inner block closes the script before it is run; Linux refuses to execute a file that
        // is still open for writing.
        std::ofstream script(bin / "xdg-open");
        // Records the argument count and the first argument. Writing to a .tmp name and then
        // renaming keeps the polling loop from reading a half-written record.
        script << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" << record.string() << ".tmp'\nmv '"
               << record.string() << ".tmp' '" << record.string() << "'\n";
    }
    std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
    // Copied into a string because the later setenv may invalidate the pointer getenv returned.
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (bin.string() + ":" + oldPath).c_str(), 1);
    // A shell would split this at the space and run touch after the semicolon; a count of 1 and
    // the unchanged text show that neither happened.
    services.openLink("https://example.org/a b;touch /tmp/x");
    setenv("PATH", oldPath.c_str(), 1);

    std::string content;
    // The opener runs as a separate process, so its record may appear late. Up to 500 tries with
    // pauses of 10 ms give it about 5 seconds; a file that does not exist yet just leaves content
    // empty.
    for (int i = 0; i < 500 && content.empty(); ++i) {
        std::ifstream in(record);
        std::getline(in, content);
        if (content.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(content, "1|https://example.org/a b;touch /tmp/x");
}

}  // namespace
