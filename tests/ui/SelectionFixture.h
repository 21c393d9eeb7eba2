/*
 * Lets selection tests build a real scene, touch it and read back what it asked of the host. SetUp
 * installs a RecordingHost that writes into the fixture's own list, so calls stay readable after
 * the host has been handed to the services. show() runs a scene and then empties the sound and
 * host records; tests that check calls made while building must use the runner directly.
 */
#pragma once

// The season and level selections on a clean game: the pictures they build from (in their real
// sizes), a small string table, built-in seasons of a given size, and a host that keeps its calls.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MyGame.h"
#include "support/SceneFixture.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "app/Host.h"

// A host that keeps every call with its arguments.
class RecordingHost : public Host {
public:
    struct Call {
        std::string name;
        std::vector<HostArg> args;
    };
    // Keeps a reference, not a copy, so the list must outlive each call made to this host.
    explicit RecordingHost(std::vector<Call>& calls) : mCalls(calls) {}
    bool callStaticVoid(const std::string& name, const std::string&, const std::vector<HostArg>& args) override {
        // The second argument isn't recorded, so tests can't tell calls apart by it. Returning
        // true reports each call as done, whatever its name.
        mCalls.push_back({name, args});
        return true;
    }
    std::string getVersionName() const override { return "1.0.0"; }

private:
    std::vector<Call>& mCalls;
};

class SelectionFixture : public SceneFixture {
protected:
    // The base fixture comes first because the services and asset directories used below are its
    // members.
    void SetUp() override {
        SceneFixture::SetUp();
        mServices.setHost(std::make_unique<RecordingHost>(mHostCalls));
        writePicture("main_bg.png", 480, 800);
        // The scenes the cells open build on these.
        writePlayScenePictures();
        writeButton("season_btn", 128, 128);
        // "help" is the editor's, which the "+" cell opens.
        for (const char* name : {"back_btn", "share_btn", "level_save", "page_prev", "page_next", "help"})
            writeButton(name, 60, 60);
        for (const char* name : {"level_btn", "level_btn_current", "level_btn_locked", "level_btn_clicked",
                                 "level_btn_current_clicked"})
            writePicture(std::string(name) + ".png", 90, 90);
        // The table has no "daily" entry, so tests can check the built-in fallback, or write their
        // own table over this one before building a scene.
        mAssets.write("strings.xml", R"(<?xml version="1.0" encoding="utf-8"?>
<resources>
    <string name="season">Pick a Season</string>
    <string name="msg_level_save_ok">Saved.</string>
    <string name="msg_level_save_err">Not saved.</string>
    <string name="msg_import_ok">%d levels imported.</string>
    <string name="msg_import_ok_one">1 level imported.</string>
    <string name="msg_import_already_one">Already there.</string>
    <string name="msg_import_already">All %d already there.</string>
    <string name="msg_import_skipped_one">1 level was already there.</string>
    <string name="msg_import_skipped">%d levels were already there.</string>
    <string name="msg_share_all_intro">vorda levels: copy all of this, open Custom and paste it.</string>
    <string name="msg_confirm_share_unsolvable_one">No solution for level %s. Share anyway?</string>
    <string name="msg_confirm_share_unsolvable">No solution for levels %s. Share anyway?</string>
    <string name="msg_import_no_level">No level.</string>
    <string name="msg_import_damaged">Damaged.</string>
</resources>
)");
    }

    void writeBuiltInSeason(int season, int levelCnt) {
        // Only the last level gets an element; the size comes from level_cnt. For 150 levels the
        // file holds a season with level_cnt "150" and a single level-150 element.
        mAssets.write("[level]rseason_" + std::to_string(season) + ".xml",
                      "<season version=\"2\" level_cnt=\"" + std::to_string(levelCnt) + "\"><level-" +
                          std::to_string(levelCnt) + "/></season>");
    }

    // Shows the scene, lets any fade end, and forgets the sounds and host calls made so far.
    void show(std::shared_ptr<engine::Scene> scene) {
        runner().runWithScene(std::move(scene));
        wait(0.3);
        mAudio->clear();
        mHostCalls.clear();
    }
    template <class T>
    static std::vector<T*> childrenOf(const engine::Node* node) {
        // Keeps the order of getChildren(), which tests rely on when they pick a node by index.
        // The pointers are not owning and end with the parent's children.
        std::vector<T*> found;
        for (const auto& child : node->getChildren())
            if (auto* c = dynamic_cast<T*>(child.get())) found.push_back(c);
        return found;
    }
    // A touch split in two, so that a test can look at the scene between press and release;
    // press() does both at once.
    static void down(float x, float y) { runner().deliverTouch(engine::SceneRunner::TouchPhase::Began, {x, y}); }
    static void up(float x, float y) { runner().deliverTouch(engine::SceneRunner::TouchPhase::Ended, {x, y}); }
    static void press(const engine::MenuItem* item) {
        // Uses the world position, since an item's own position is relative to its menu.
        const engine::Vec2 at = item->getWorldPosition();
        tap(at.x, at.y);
    }
    std::vector<std::string> hostCallNames() const {
        std::vector<std::string> names;
        // Drops the arguments, for tests that care only about which calls were made and in what
        // order.
        for (const auto& call : mHostCalls) names.push_back(call.name);
        return names;
    }

    static constexpr const char* CLICK = "click.wav";
    static constexpr const char* MENU_SOUND = "menu_sel.mp3";
    std::vector<RecordingHost::Call> mHostCalls;
};
