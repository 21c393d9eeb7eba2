#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/MyGame.h"

// The scene a run starts in (--scene), for tests and design work.
struct tStartScene {
    enum Kind { MENU, SEASONS, LEVELS, PLAY, EDITOR };
    Kind kind = MENU;
    MyGameMode mode = MODE_NORMAL;
    int season = 1;
    int levelOrPage = 1;
};

// The command line of the game: `vorda [--headless] [--data-dir DIR] [--assets DIR] [--lang CODE]
// [--frame WxH] [--scene SPEC] [--script FILE]`.
struct LaunchOptions {
    bool headless = false;
    bool showHelp = false;
    std::string dataDir;    // empty: the platform default
    std::string assetsDir;  // empty: the build tree's or the installed assets
    std::string language;   // empty: from the environment
    int frameWidth = 480;
    int frameHeight = 800;
    tStartScene startScene;
    std::string scriptFile;  // "-" for standard input; empty: none

    // Parses the arguments after the program name. On a mistake returns nothing and sets error to
    // a one-line explanation.
    static std::optional<LaunchOptions> parse(const std::vector<std::string>& args, std::string& error);
    // Parses a --scene value: play:MODE:SEASON:LEVEL, editor:SEASON:LEVEL, levels:MODE:SEASON:PAGE,
    // seasons or menu, with MODE normal, master or custom.
    static std::optional<tStartScene> parseScene(const std::string& spec, std::string& error);
    static const char* usage();

    // $XDG_DATA_HOME/vorda, else ~/.local/share/vorda (empty when neither variable is set).
    static std::string defaultDataDir();
};
