// The game on a desktop: a window of the phone's 480 x 800 frame, or with --headless a run without
// a window driven by a script (see README.md). In headless and scripted runs every call the game
// makes to its host is printed on standard output as one JSON line.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "game/GameApplication.h"
#include "app/MyGame.h"
#include "game/StartScene.h"
#include "engine/FileKeyValueStore.h"
#include "engine/KeyValueStore.h"
#include "engine/LaunchOptions.h"
#include "engine/Locale.h"
#include "engine/sdl/DesktopLauncher.h"
#include "engine/sdl/HeadlessLauncher.h"
#include "engine/sdl/WindowLauncher.h"
#include "host/desktop/DesktopFontCheck.h"
#include "host/DesktopHost.h"
#include "host/desktop/DesktopWindowServices.h"
#include "app/Host.h"
#include "game/NativeGame.h"
#include "ui/LevelSelectionLayer.h"
#include "engine/Utils.h"

namespace {

void printLine(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// A window needs a display; without one SDL would fail with a terse message, or with some drivers
// run without anything to see. SDL_VIDEODRIVER set by hand is left to SDL to judge.
bool displayMissing() {
    auto unset = [](const char* name) {
        const char* value = std::getenv(name);
        return value == nullptr || *value == '\0';
    };
    return unset("DISPLAY") && unset("WAYLAND_DISPLAY") && unset("SDL_VIDEODRIVER");
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(engine::LaunchOptions::usage(), stdout);
            return 0;
        }
    }
    engine::LaunchOptions options;
    std::string error;
    if (!engine::LaunchOptions::parse(argc, argv, options, error)) {
        std::fprintf(stderr, "vorda: %s\n%s", error.c_str(), engine::LaunchOptions::usage());
        return 2;
    }
    if (!options.language.empty()) {
        const std::string code = engine::Locale::languageOfLocaleName(options.language);
        if (code.empty()) {
            std::fprintf(stderr, "vorda: --lang wants a language code such as ko, ja, en or de, not \"%s\"\n",
                         options.language.c_str());
            return 2;
        }
        engine::Locale::setLanguageCode(code);
        options.language = code;
    }

    if (!options.headless && displayMissing()) {
        std::fprintf(stderr,
                     "vorda: no display (DISPLAY and WAYLAND_DISPLAY are unset), so no window can open.\n"
                     "  Without a window:       %s --headless --script FILE   (see README.md)\n"
                     "  On a virtual display:   xvfb-run -s '-screen 0 480x800x24' %s\n",
                     argv[0], argv[0]);
        return 1;
    }

    {
        const std::string assets = options.assetsDir.empty() ? engine::DesktopLauncher::defaultAssetsDir() : options.assetsDir;
        const std::string fonts = DesktopFontCheck::problem(assets + "/res", Utils::getLocaleString("en"));
        if (!fonts.empty()) std::fprintf(stderr, "vorda: %s\n", fonts.c_str());
    }

    std::error_code ec;
    std::filesystem::create_directories(options.dataDir, ec);
    if (ec) {
        std::fprintf(stderr, "vorda: cannot use the data directory %s: %s\n", options.dataDir.c_str(),
                     ec.message().c_str());
        return 2;
    }
    engine::KeyValueStore::install(std::make_unique<engine::FileKeyValueStore>(options.dataDir));

    DesktopWindowServices windowServices;
    // Host calls are what headless and scripted runs report; a player at a window sees their effect.
    const bool reportHostCalls = options.headless || !options.scriptPath.empty();
    DesktopHost::LogSink hostLog = printLine;
    if (!reportHostCalls) hostLog = [](const std::string&) {};
    Host::install(std::make_unique<DesktopHost>(hostLog, VORDA_VERSION_STRING, DesktopLinks::fromEnvironment(),
                                                options.headless ? DesktopHostActions{} : windowServices.actions()));

    GameApplication app;
    std::unique_ptr<engine::DesktopLauncher> launcher;
    if (options.headless) {
        launcher = std::make_unique<engine::HeadlessLauncher>(app, options);
    } else {
        launcher = std::make_unique<engine::WindowLauncher>(app, options);
    }
    launcher->setSceneFactory(StartScene::build);
    launcher->setBackKeyHandler(NativeGame::onBackKey);
    launcher->setQuitHandler(NativeGame::doExit);
    // Ctrl+V in the custom level selection imports the levels a friend shared.
    launcher->setPasteHandler([] { LevelSelectionLayer::pasteIntoRunningScene(DesktopWindowServices::clipboardText()); });
    const int status = launcher->run();
    launcher.reset();

    Host::install(nullptr);
    engine::KeyValueStore::install(nullptr);
    return status;
}
