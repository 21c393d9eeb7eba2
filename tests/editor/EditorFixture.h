#pragma once

// The editor scene in a clean game (the play-scene fixture's assets, season files, recording
// renderer, silent audio, settings store and host) with a virtual clock that moves with the
// frames, so that long touches, double taps and the tap delay can be timed exactly.

#include <gtest/gtest.h>

#include "support/LabelText.h"

#include <cmath>
#include <string>
#include <vector>

#include "editor/LevelEditorLayer.h"
#include "engine/Clock.h"
#include "level/LevelModel.h"
#include "play/PlayFixture.h"

class EditorFixture : public PlayFixture {
protected:
    static constexpr double FRAME = 1.0 / 30.0;

    void SetUp() override {
        PlayFixture::SetUp();
        mClock = mServices.setClock(std::make_unique<engine::VirtualClock>());
    }

    // Opens the editor on level `level` of custom season 1 and lets its first frame run. With
    // `showHelp` false the help counts as seen twice, so that it does not open by itself.
    LevelEditorLayer* openEditor(int level, bool copyAsNew = false, bool showHelp = false) {
        MyGame::setGameMode(MODE_CUSTOM);
        if (!showHelp) MyGame::setSeenCntOfLevelEditorHelp(2);
        runner().runWithScene(LevelEditorLayer::scene(1, level, copyAsNew));
        runner().frame(FRAME);
        return editor();
    }
    static LevelEditorLayer* editor() { return running<LevelEditorLayer>(); }

    // Time passes: the clock and the frames together.
    void elapse(double seconds) {
        const int frames = static_cast<int>(std::lround(seconds / FRAME));
        for (int i = 0; i < frames; ++i) {
            mClock->advanceMicros(std::llround(FRAME * 1e6));
            runner().frame(FRAME);
        }
    }
    // Only the clock moves (no timer runs): for the thresholds measured in milliseconds.
    void advanceClockMillis(int millis) { mClock->advanceMicros(millis * 1000LL); }

    static const tDotData* dotAt(int pos) { return editor()->getLevelData().findDotByPos(pos); }
    static const std::vector<tLineData*>& lines() { return editor()->getLevelData().getLines(); }
    static engine::Node* editorMenu() { return editor()->getChildByTag(LevelEditorLayer::TAG_BOTTOM_MENU); }
    static engine::MenuItem* editorItem(const std::string& name) { return item(editorMenu(), name); }
    static void pressEditor(const std::string& name) { press(editorItem(name)); }

    // The dialog (or toast) on the editor, and all of its text.
    static FSAlertLayer* editorDialog() {
        if (editor() == nullptr) return nullptr;
        for (const auto& child : editor()->getChildren())
            if (auto* alert = dynamic_cast<FSAlertLayer*>(child.get())) return alert;
        return nullptr;
    }
    static std::string editorDialogText() { return labelTextUnder(editorDialog()); }
    static void pressEditorDialog(int tag) {
        FSAlertLayer* alert = editorDialog();
        ASSERT_NE(alert, nullptr);
        engine::Node* menu = alert->getChildByTag(FSAlertLayer::TAG_MENU);
        ASSERT_NE(menu, nullptr);
        press(dynamic_cast<engine::MenuItem*>(menu->getChildByTag(tag)));
    }

    // The texts of the editor's labels (dot numbers and title).
    // The texts of the editor's labels: the title and the dot numbers (the solvability status,
    // which follows the level a frame later, is left out).
    static std::vector<std::string> labelTexts() {
        std::vector<std::string> texts;
        for (const auto& child : editor()->getChildren())
            if (auto* label = dynamic_cast<engine::Label*>(child.get()); label && label != editor()->getStatusLabel())
                texts.push_back(label->getString());
        return texts;
    }
    // The solvability status above the grid as it shows after the next frames: empty when hidden.
    std::string statusAfterFrames(int frames = 2) {
        for (int i = 0; i < frames; ++i) runner().frame(FRAME);
        const engine::Label* status = editor()->getStatusLabel();
        return status != nullptr && status->isVisible() ? status->getString() : "";
    }

    static LevelData stored(int level) {
        LevelData data;
        EXPECT_TRUE(LevelModel::loadLevelData(1, level, true, data)) << "level " << level;
        return data;
    }

    int countHostCalls(const std::string& name) const {
        int count = 0;
        for (const auto& call : hostCalls()) count += call == name ? 1 : 0;
        return count;
    }

    engine::VirtualClock* mClock = nullptr;
};
