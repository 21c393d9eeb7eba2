/*
 * Turns the command line into a LaunchOptions value and supplies the default data directory and
 * the usage text. parse fills a local copy and assigns it to the caller's object at the very end,
 * so a failed parse leaves that object untouched and reports through the error text. Options that
 * take a value share one lambda that also advances the argument index, and a repeated option
 * overwrites the earlier one.
 */
#include "engine/LaunchOptions.h"

#include <cstdlib>
#include <cstring>

namespace engine {

namespace {
bool parseSide(const std::string& text, int& out) {
    // Five characters keep the sum at 99999 or less, so value cannot overflow before the range
    // check. Leading zeros pass: "00720" gives 720.
    if (text.empty() || text.size() > 5) return false;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    if (value <= 0 || value > LaunchOptions::MAX_FRAME_SIDE) return false;
    out = value;
    return true;
}
}  // namespace

bool LaunchOptions::parse(int argc, const char* const* argv, LaunchOptions& out, std::string& error) {
    LaunchOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Captures i by reference, so taking a value also makes the loop skip it. The next
        // argument is taken as it stands, even one that looks like an option: "--lang --headless"
        // sets the language to "--headless".
        auto value = [&](std::string& target) {
            if (i + 1 >= argc) {
                error = "option " + arg + " needs a value";
                return false;
            }
            target = argv[++i];
            return true;
        };
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--data-dir") {
            if (!value(options.dataDir)) return false;
        } else if (arg == "--assets") {
            if (!value(options.assetsDir)) return false;
        } else if (arg == "--lang") {
            if (!value(options.language)) return false;
        } else if (arg == "--scene") {
            if (!value(options.scene)) return false;
        } else if (arg == "--script") {
            if (!value(options.scriptPath)) return false;
        } else if (arg == "--frame") {
            std::string text;
            if (!value(text)) return false;
            const size_t x = text.find('x');
            int w = 0, h = 0;
            // The npos test has to come first, because npos + 1 wraps to 0. "720x" leaves an empty
            // height and "720x12x3" leaves "12x3"; parseSide refuses both.
            if (x == std::string::npos || !parseSide(text.substr(0, x), w) || !parseSide(text.substr(x + 1), h)) {
                error = "--frame wants WIDTHxHEIGHT in pixels, each from 1 to " + std::to_string(MAX_FRAME_SIDE) +
                        ", such as 720x1280, not \"" + text + "\"";
                return false;
            }
            options.frame = Size(static_cast<float>(w), static_cast<float>(h));
        } else {
            error = "unknown option \"" + arg + "\"";
            return false;
        }
    }
    // An explicitly empty --data-dir ends up here too.
    if (options.dataDir.empty()) options.dataDir = defaultDataDir();
    out = options;
    return true;
}

std::string LaunchOptions::defaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative or empty value is passed over, and HOME is tried next under the same rule.
    if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/vorda";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') return std::string(home) + "/.local/share/vorda";
    return "vorda-data";
}

const char* LaunchOptions::usage() {
    return "usage: vorda [--headless] [--data-dir DIR] [--assets DIR] [--lang CODE] [--frame WxH]\n"
           "             [--scene SCENE] [--script FILE|-]\n"
           "SCENE: play:MODE:SEASON:LEVEL, editor:SEASON:LEVEL, levels:MODE:SEASON:PAGE, seasons, menu\n"
           "MODE: normal, master or custom\n";
}

}  // namespace engine
