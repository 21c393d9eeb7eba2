#pragma once

#include <string>

namespace engine {

// A scene named on the command line (--scene): what to build and with which numbers.
//   play:MODE:SEASON:LEVEL   editor:SEASON:LEVEL   levels:MODE:SEASON:PAGE   seasons   menu
// MODE is normal, master or custom; the numbers are positive.
struct SceneRequest {
    std::string kind;  // "play", "editor", "levels", "seasons" or "menu"
    std::string mode;  // "normal", "master" or "custom" for play and levels, else empty
    int season = 0;
    int level = 0;     // the level for play and editor
    int page = 0;      // the page for levels

    // False with a message when the text is not one of the forms above.
    static bool parse(const std::string& text, SceneRequest& out, std::string& error);
};

}  // namespace engine
