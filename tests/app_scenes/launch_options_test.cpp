/*
 * Feeds argument lists and scene texts to LaunchOptions and checks the options, or the error
 * message, that come back. The file's own parse() helper wraps LaunchOptions::parse for whole
 * command lines, while the scene cases call LaunchOptions::parseScene directly. Success is a
 * filled optional, and a refused input is an empty one with the reason in the error string.
 */
#include <gtest/gtest.h>

#include "app/LaunchOptions.h"

namespace {

// Copies the error out whether or not parsing succeeds, so a caller that passes errorOut always
// has its string overwritten. Tests that expect success can leave it out.
std::optional<LaunchOptions> parse(std::vector<std::string> args, std::string* errorOut = nullptr) {
    std::string error;
    auto options = LaunchOptions::parse(args, error);
    if (errorOut) *errorOut = error;
    return options;
}

TEST(LaunchOptions, DefaultsAreAWindowOnThePhoneFrameStartingAtTheMenu) {
    auto options = parse({});
    ASSERT_TRUE(options);
    EXPECT_FALSE(options->headless);
    EXPECT_EQ(options->frameWidth, 480);
    EXPECT_EQ(options->frameHeight, 800);
    EXPECT_EQ(options->startScene.kind, tStartScene::MENU);
    EXPECT_TRUE(options->scriptFile.empty());
}

TEST(LaunchOptions, EveryOptionIsRead) {
    auto options = parse({"--headless", "--data-dir", "/tmp/d", "--assets", "/tmp/a", "--lang", "pt_BR",
                          "--frame", "720x1280", "--scene", "levels:custom:2:3", "--script", "-"});
    ASSERT_TRUE(options);
    EXPECT_TRUE(options->headless);
    EXPECT_EQ(options->dataDir, "/tmp/d");
    EXPECT_EQ(options->assetsDir, "/tmp/a");
    // Only the language part is kept: "pt_BR" was given and the region is dropped.
    EXPECT_EQ(options->language, "pt");
    EXPECT_EQ(options->frameWidth, 720);
    EXPECT_EQ(options->frameHeight, 1280);
    EXPECT_EQ(options->startScene.kind, tStartScene::LEVELS);
    EXPECT_EQ(options->startScene.mode, MODE_CUSTOM);
    EXPECT_EQ(options->startScene.season, 2);
    EXPECT_EQ(options->startScene.levelOrPage, 3);
    EXPECT_EQ(options->scriptFile, "-");
}

TEST(LaunchOptions, SceneSpecs) {
    struct Case {
        const char* spec;
        tStartScene::Kind kind;
        MyGameMode mode;
        int season, number;
    };
    // Fields a spec leaves out still have fixed values: "menu" gives MODE_NORMAL with season and
    // number 1. An editor spec has no mode field, so "editor:3:12" reads as season 3, level 12, in
    // MODE_CUSTOM.
    for (const Case& c : {Case{"menu", tStartScene::MENU, MODE_NORMAL, 1, 1},
                          Case{"seasons", tStartScene::SEASONS, MODE_NORMAL, 1, 1},
                          Case{"play:master:1:7", tStartScene::PLAY, MODE_MASTER, 1, 7},
                          Case{"editor:3:12", tStartScene::EDITOR, MODE_CUSTOM, 3, 12}}) {
        std::string error;
        auto scene = LaunchOptions::parseScene(c.spec, error);
        ASSERT_TRUE(scene) << c.spec << ": " << error;
        EXPECT_EQ(scene->kind, c.kind) << c.spec;
        EXPECT_EQ(scene->mode, c.mode) << c.spec;
        EXPECT_EQ(scene->season, c.season) << c.spec;
        EXPECT_EQ(scene->levelOrPage, c.number) << c.spec;
    }
}

TEST(LaunchOptions, MistakesAreExplained) {
    struct Case {
        std::vector<std::string> args;
        const char* mentions;
    };
    // Each row needs only a fragment of the message, so the rest of the wording may change.
    // "0x800" has the right shape but a zero width, and "720x1280px" has text left after the
    // height; both are refused.
    const std::vector<Case> cases = {
        {{"--fullscreen"}, "unknown option --fullscreen"},
        {{"--script"}, "--script needs a value"},
        {{"--frame", "720"}, "WIDTHxHEIGHT"},
        {{"--frame", "0x800"}, "WIDTHxHEIGHT"},
        {{"--frame", "720x1280px"}, "WIDTHxHEIGHT"},
        {{"--lang", "../x"}, "language code"},
        {{"--scene", "play:hard:1:1"}, "MODE"},
        {{"--scene", "play:normal:1"}, "play:MODE:SEASON:LEVEL"},
        {{"--scene", "levels:normal:0:1"}, "1 to 9999"},
        {{"--scene", "menu:1"}, "no arguments"},
        {{"--scene", "credits"}, "unknown scene"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(parse(c.args, &error)) << c.args[0];
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}

}  // namespace
