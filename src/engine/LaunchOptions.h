#pragma once

#include <string>

#include "engine/Vec2.h"

namespace engine {

// The command line of the desktop game:
//   --headless            no window, a virtual clock, silent audio
//   --data-dir DIR        the writable directory
//   --assets DIR          the asset root holding res/
//   --lang CODE           the platform language
//   --frame WxH           the device frame in pixels (480x800), each side at most MAX_FRAME_SIDE
//   --scene SCENE          the scene to start in (see SceneRequest)
//   --script FILE         script commands, "-" for standard input
struct LaunchOptions {
    // The widest or tallest frame: 4096 x 4096 pixels take 64 MB for one picture.
    static constexpr int MAX_FRAME_SIDE = 4096;

    bool headless = false;
    std::string dataDir;
    std::string assetsDir;
    std::string language;
    Size frame{480, 800};
    std::string scene;
    std::string scriptPath;

    // False with a message for an unknown option, a missing value or a bad frame size.
    static bool parse(int argc, const char* const* argv, LaunchOptions& out, std::string& error);
    // $XDG_DATA_HOME/vorda, else ~/.local/share/vorda, else ./vorda-data.
    static std::string defaultDataDir();
    static const char* usage();
};

}  // namespace engine
