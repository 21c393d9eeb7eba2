/*
 * Checks how text from outside becomes settings: arguments fill a LaunchOptions, a scene text
 * fills a SceneRequest, and a locale name sets the language code that the application reports.
 * Both parsers return a bool and write to two output arguments, so the tests read the fields after
 * a true result and look for an error text after a false one. The language test changes state
 * shared by Application and Locale, so the order of its calls matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/LaunchOptions.h"
#include "engine/Locale.h"
#include "engine/SceneRequest.h"

using namespace engine;

namespace {
// Takes the arguments by value so that a program name can go in front, as in a real argv. No null
// pointer follows the last argument, so the count alone marks the end.
bool parse(std::vector<const char*> args, LaunchOptions& out, std::string& error) {
    args.insert(args.begin(), "vorda");
    return LaunchOptions::parse(static_cast<int>(args.size()), args.data(), out, error);
}
}  // namespace

TEST(LaunchOptions, ReadsEveryOption) {
    LaunchOptions o;
    std::string error;
    ASSERT_TRUE(parse({"--headless", "--data-dir", "/tmp/d", "--assets", "/a", "--lang", "ko", "--frame", "720x1280",
                       "--scene", "seasons", "--script", "-"},
                      o, error))
        << error;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.assetsDir, "/a");
    EXPECT_EQ(o.language, "ko");
    EXPECT_EQ(o.frame, Size(720, 1280));
    EXPECT_EQ(o.scene, "seasons");
    EXPECT_EQ(o.scriptPath, "-");

    LaunchOptions defaults;
    ASSERT_TRUE(parse({}, defaults, error));
    EXPECT_FALSE(defaults.headless);
    EXPECT_EQ(defaults.frame, Size(480, 800));
    EXPECT_FALSE(defaults.dataDir.empty());
}

TEST(LaunchOptions, RefusesWhatItCannotUse) {
    // "4097x800" and "480x4097" pair one side that is too large with an ordinary one, so each side
    // has to be checked by itself. "--script" stands last and has no value to read.
    for (std::vector<const char*> args : std::vector<std::vector<const char*>>{
             {"--frame", "720"}, {"--frame", "0x800"}, {"--frame", "720x-1"}, {"--frame", "99999x2"},
             {"--frame", "16384x16384"}, {"--frame", "4097x800"}, {"--frame", "480x4097"},
             {"--script"}, {"--fullscreen"}}) {
        LaunchOptions o;
        std::string error;
        EXPECT_FALSE(parse(args, o, error)) << args[0];
        EXPECT_FALSE(error.empty());
    }
}

TEST(SceneRequest, ParsesEachKindOfScene) {
    struct Case {
        const char* text;
        bool ok;
        std::string kind, mode;
        int season, level, page;
    };
    // The last number lands in a different field by kind: "levels:custom:1:2" gives page 2 and
    // leaves level at 0, while "editor:1:4" gives level 4. Season 0 is refused, season 1 accepted.
    const Case cases[] = {
        {"play:master:1:1", true, "play", "master", 1, 1, 0},
        {"editor:1:4", true, "editor", "", 1, 4, 0},
        {"levels:custom:1:2", true, "levels", "custom", 1, 0, 2},
        {"seasons", true, "seasons", "", 0, 0, 0},
        {"menu", true, "menu", "", 0, 0, 0},
        {"play:easy:1:1", false, "", "", 0, 0, 0},
        {"play:normal:1", false, "", "", 0, 0, 0},
        {"editor:0:1", false, "", "", 0, 0, 0},
        {"levels:normal:1:x", false, "", "", 0, 0, 0},
        {"menu:1", false, "", "", 0, 0, 0},
        {"", false, "", "", 0, 0, 0},
    };
    for (const auto& c : cases) {
        SceneRequest sceneRequest;
        std::string error;
        ASSERT_EQ(SceneRequest::parse(c.text, sceneRequest, error), c.ok) << c.text;
        if (!c.ok) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        EXPECT_EQ(sceneRequest.kind, c.kind);
        EXPECT_EQ(sceneRequest.mode, c.mode);
        EXPECT_EQ(sceneRequest.season, c.season);
        EXPECT_EQ(sceneRequest.level, c.level);
        EXPECT_EQ(sceneRequest.page, c.page);
    }
}

TEST(Application, LanguageOverrideTakesTheLanguagePartAndReachesLocale) {
    Application::setLanguageOverride("ko_KR.UTF-8");
    EXPECT_EQ(Application::currentLanguageCode(), "ko");
    EXPECT_EQ(Locale::languageCode(), "ko");
    Application::setLanguageOverride("JA");
    EXPECT_EQ(Application::currentLanguageCode(), "ja");
    Application::setLanguageOverride("");
    EXPECT_EQ(Application::currentLanguageCode(), Locale::fromEnvironment());
}
