// The game on a desktop: a window of the phone's 480 x 800 frame, or with --headless a run without
// a window driven by a script (see README.md). Every call the game makes to its host is printed
// on standard output as one JSON line.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "app/GameApplication.h"
#include "app/MyGame.h"
#include "app/StartScene.h"
#include "engine/FileKeyValueStore.h"
#include "engine/KeyValueStore.h"
#include "engine/LaunchOptions.h"
#include "engine/Locale.h"
#include "engine/headless/HeadlessRunner.h"
#include "engine/sdl/DesktopLauncher.h"
#include "host/DesktopHost.h"
#include "host/DesktopWindowServices.h"
#include "host/Host.h"
#include "host/NativeGame.h"
#include "ui/LevelSelectionLayer.h"

namespace {

void printLine(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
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

    std::error_code ec;
    std::filesystem::create_directories(options.dataDir, ec);
    if (ec) {
        std::fprintf(stderr, "vorda: cannot use the data directory %s: %s\n", options.dataDir.c_str(),
                     ec.message().c_str());
        return 2;
    }
    engine::KeyValueStore::install(std::make_unique<engine::FileKeyValueStore>(options.dataDir));

    DesktopWindowServices windowServices;
    Host::install(std::make_unique<DesktopHost>(printLine, VORDA_VERSION_STRING, DesktopLinks::fromEnvironment(),
                                                options.headless ? DesktopHostActions{} : windowServices.actions()));

    GameApplication app;
    engine::DesktopLauncher launcher(app, options);
    launcher.setSceneFactory(StartScene::build);
    launcher.setBackKeyHandler(NativeGame::onBackKey);
    launcher.setQuitHandler(NativeGame::doExit);
    // Ctrl+V in the custom level selection imports the levels a friend shared.
    launcher.setPasteHandler([] { LevelSelectionLayer::pasteIntoRunningScene(DesktopWindowServices::clipboardText()); });
    launcher.setHeadlessSetup([](engine::HeadlessRunner& script) {
        script.setCommand("back", [](const engine::ScriptCommand& command, std::string& err) {
            if (!command.args.empty()) {
                err = "back takes no arguments";
                return false;
            }
            NativeGame::onBackKey();
            return true;
        });
    });
    const int status = launcher.run();

    Host::install(nullptr);
    engine::KeyValueStore::install(nullptr);
    return status;
}
