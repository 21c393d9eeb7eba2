#pragma once

// A clean game for play-scene tests: the shipped pictures and string tables, season files that
// each test writes into a temporary asset and data directory, the recording renderer, fixed-width
// text, silent audio, an in-memory settings store and a desktop host whose calls are kept.

#include <gtest/gtest.h>

#include "support/LabelText.h"
#include "support/LevelBuilder.h"
#include "support/ScopedGameServices.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/MyGame.h"
#include "editor/LevelEditorLayer.h"
#include "engine/DiskFileSystem.h"
#include "engine/Label.h"
#include "engine/Locale.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/RecordingRenderer.h"
#include "engine/Scene.h"
#include "engine/SceneRunner.h"
#include "engine/SilentAudioEngine.h"
#include "engine/Sprite.h"
#include "host/DesktopHost.h"
#include "play/PlayLayer.h"
#include "app/FSAlertLayer.h"

// One level as it is written into a season file.
struct tLevelText {
    std::vector<tDotSpec> dots;
    std::vector<tLineSpec> lines;
    std::vector<int> solution;
};

class PlayFixture : public ::testing::Test {
protected:
    void SetUp() override {
        static int counter = 0;
        mRoot = std::filesystem::temp_directory_path() /
                ("vorda-play-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(mRoot / "res");
        std::filesystem::create_directories(mRoot / "data");
        installFiles(true);
        mRenderer = mServices.renderer();
        mAudio = mServices.audio();
        mServices.setHost(std::make_unique<DesktopHost>(
            [this](const std::string& line) { mHostLines.push_back(line); }, "1.0.0"));
    }

    void TearDown() override {
        // The scenes go before their files.
        runner().reset();
        engine::Node::drainReleaseQueue();
        std::error_code ec;
        std::filesystem::remove_all(mRoot, ec);
    }

    static engine::SceneRunner& runner() { return engine::SceneRunner::current(); }

    // The test's own res/ first, then (unless left out) the shipped pictures and string tables.
    void installFiles(bool withShippedAssets) {
        auto fs = std::make_unique<engine::DiskFileSystem>(mRoot.string(), (mRoot / "data").string());
        fs->addSearchPath("res");
        if (withShippedAssets) fs->addSearchPath(std::string(VORDA_SOURCE_DIR) + "/assets/res");
        mServices.setFiles(std::move(fs));
    }

    // A plain season file: built-in among the assets, custom in the writable directory.
    void writeSeason(int season, bool custom, const std::vector<tLevelText>& levels) {
        std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<season version=\"2\" level_cnt=\"" +
                           std::to_string(levels.size()) +
                           "\" encription=\"false\" name=\"\" author=\"\" comments=\"\">\n\n";
        for (size_t i = 0; i < levels.size(); ++i) {
            const std::string tag = "level-" + std::to_string(i + 1);
            text += "  <" + tag + ">\n    <dots>\n";
            for (const auto& d : levels[i].dots)
                text += "      <dot idx=\"" + std::to_string(d.idx) + "\" type=\"" + std::to_string(d.type) +
                        "\" pos=\"" + std::to_string(d.pos) + "\"/>\n";
            text += "    </dots>\n\n    <lines>\n";
            for (const auto& l : levels[i].lines)
                text += "      <line type=\"" + std::to_string(l.type) + "\" dot1=\"" + std::to_string(l.dot1) +
                        "\" dot2=\"" + std::to_string(l.dot2) + "\" status=\"" + std::to_string(l.status) +
                        "\"/>\n";
            text += "    </lines>\n\n    <solution idxlist=\"";
            for (size_t k = 0; k < levels[i].solution.size(); ++k)
                text += (k ? "," : "") + std::to_string(levels[i].solution[k]);
            text += "\"/>\n  </" + tag + ">\n\n";
        }
        text += "\n</season>\n";
        const auto path = custom ? mRoot / "data" / ("cseason_" + std::to_string(season) + ".xml")
                                 : mRoot / "res" / ("[level]rseason_" + std::to_string(season) + ".xml");
        std::ofstream(path, std::ios::binary) << text;
    }
    std::filesystem::path customSeasonPath(int season) const {
        return mRoot / "data" / ("cseason_" + std::to_string(season) + ".xml");
    }

    // Opens the play scene of a level in a mode and lets its first frame run.
    PlayLayer* open(MyGameMode mode, int season, int level) {
        MyGame::setGameMode(mode);
        runner().runWithScene(PlayLayer::scene(season, level));
        runner().frame(1.0 / 30.0);
        clearRecords();
        return play();
    }
    template <class T = PlayLayer>
    static T* running() {
        engine::Scene* scene = runner().getRunningScene();
        if (scene == nullptr || scene->getChildren().empty()) return nullptr;
        return dynamic_cast<T*>(scene->getChildren().front().get());
    }
    static PlayLayer* play() { return running<PlayLayer>(); }

    void clearRecords() {
        mHostLines.clear();
        mAudio->clear();
    }

    // Touches, in design units, delivered at once.
    static void down(engine::Vec2 p) { runner().deliverTouch(engine::SceneRunner::TouchPhase::Began, p); }
    static void move(engine::Vec2 p) { runner().deliverTouch(engine::SceneRunner::TouchPhase::Moved, p); }
    static void up(engine::Vec2 p) { runner().deliverTouch(engine::SceneRunner::TouchPhase::Ended, p); }
    static void tap(engine::Vec2 p) {
        down(p);
        up(p);
    }
    static engine::Vec2 cell(int pos) { return LevelEditorLayer::getDotPointByPos(pos); }
    // One finger from dot to dot through the cells given, lifted on the last.
    static void stroke(const std::vector<int>& cells) {
        down(cell(cells.front()));
        for (size_t i = 1; i < cells.size(); ++i) move(cell(cells[i]));
        up(cell(cells.back()));
    }
    static void wait(double seconds) {
        const int frames = static_cast<int>(seconds * 30.0 + 0.5);
        for (int i = 0; i < frames; ++i) runner().frame(1.0 / 30.0);
    }

    // The menu items of the bottom menu (or another menu child), by their picture names.
    static std::vector<std::string> itemNames(engine::Node* menu) {
        std::vector<std::string> names;
        if (menu == nullptr) return names;
        for (const auto& child : menu->getChildren())
            if (auto* item = dynamic_cast<engine::MenuItem*>(child.get())) names.push_back(item->getCurrentPictureName());
        return names;
    }
    static engine::MenuItem* item(engine::Node* menu, const std::string& pictureStem) {
        if (menu == nullptr) return nullptr;
        for (const auto& child : menu->getChildren()) {
            auto* menuItem = dynamic_cast<engine::MenuItem*>(child.get());
            if (menuItem == nullptr) continue;
            const std::string picture = menuItem->getCurrentPictureName();
            for (const char* suffix : {".png", "_disabled.png", "_clicked.png"})
                if (picture == pictureStem + suffix) return menuItem;
        }
        return nullptr;
    }
    static engine::Node* bottomMenu() { return play()->getChildByTag(LevelEditorLayer::TAG_BOTTOM_MENU); }
    // Presses a button by touch at its place on screen.
    static void press(engine::MenuItem* menuItem) {
        ASSERT_NE(menuItem, nullptr);
        tap(menuItem->getWorldPosition());
    }
    static void pressBottom(const std::string& name) { press(item(bottomMenu(), name)); }

    // The dialog on the play layer, if any.
    static FSAlertLayer* dialog() {
        if (play() == nullptr) return nullptr;
        for (const auto& child : play()->getChildren())
            if (auto* alert = dynamic_cast<FSAlertLayer*>(child.get())) return alert;
        return nullptr;
    }
    static std::string dialogText() { return labelTextUnder(dialog()); }
    static void pressDialog(int tag) {
        FSAlertLayer* alert = dialog();
        ASSERT_NE(alert, nullptr);
        engine::Node* menu = alert->getChildByTag(FSAlertLayer::TAG_MENU);
        ASSERT_NE(menu, nullptr);
        auto* button = dynamic_cast<engine::MenuItem*>(menu->getChildByTag(tag));
        press(button);
    }

    // The names of the host calls made, in order.
    std::vector<std::string> hostCalls() const {
        std::vector<std::string> names;
        for (const auto& line : mHostLines) {
            const auto start = line.find("\"host\":\"");
            if (start == std::string::npos) continue;
            const auto from = start + 8;
            names.push_back(line.substr(from, line.find('"', from) - from));
        }
        return names;
    }
    std::vector<std::string> effects() const {
        std::vector<std::string> files;
        for (const auto& call : mAudio->calls())
            if (call.operation == "playEffect") files.push_back(call.file);
        return files;
    }
    static int storedFailedCnt() { return engine::KeyValueStore::current().getInt("mFailedCnt", -1); }

    ScopedGameServices mServices;
    std::filesystem::path mRoot;
    engine::RecordingRenderer* mRenderer = nullptr;
    engine::SilentAudioEngine* mAudio = nullptr;
    std::vector<std::string> mHostLines;
};
