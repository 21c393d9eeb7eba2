/*
 * Turns the command line into a LaunchOptions value, or into an error text and no value. parse
 * walks the arguments from left to right and hands a --scene value to parseScene, which splits it
 * at colons and checks the mode and numbers with the local helpers. Both functions stop at the
 * first mistake, and when an option is repeated the last one counts. Whether a directory, season
 * or level exists is not checked here.
 */
#include "app/LaunchOptions.h"

#include <charconv>
#include <cstdlib>

namespace {

// Returns at least one part, even for an empty text, so parseScene can read parts[0] without a
// check. Empty parts are kept: "menu:" gives "menu" and "".
std::vector<std::string> splitAtColons(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t colon = text.find(':', start);
        // After the last colon the count is far larger than the rest of the text, and substr then
        // stops at the end.
        parts.push_back(text.substr(start, colon - start));
        if (colon == std::string::npos) return parts;
        start = colon + 1;
    }
}

// A whole decimal number from min to max, nothing else.
std::optional<int> parseNumber(const std::string& text, int min, int max) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Comparing ptr with end refuses trailing characters, as in "12x", and ec reports a number too
    // large for int. Leading zeros pass, so "007" is 7.
    if (text.empty() || ec != std::errc() || ptr != end || value < min || value > max) return std::nullopt;
    return value;
}

std::optional<MyGameMode> parseMode(const std::string& text) {
    if (text == "normal") return MODE_NORMAL;
    if (text == "master") return MODE_MASTER;
    if (text == "custom") return MODE_CUSTOM;
    return std::nullopt;
}

}  // namespace

const char* LaunchOptions::usage() {
    return "usage: vorda [--headless] [--data-dir DIR] [--assets DIR] [--lang CODE] [--frame WxH]\n"
           "             [--scene SPEC] [--script FILE|-]\n"
           "  SPEC: menu, seasons, levels:MODE:SEASON:PAGE, play:MODE:SEASON:LEVEL, editor:SEASON:LEVEL\n"
           "  MODE: normal, master or custom\n";
}

std::string LaunchOptions::defaultDataDir() {
    // A variable that is set but empty counts as unset, so an empty XDG_DATA_HOME falls through to
    // HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/vorda";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/vorda";
    return {};
}

std::optional<tStartScene> LaunchOptions::parseScene(const std::string& spec, std::string& error) {
    const std::vector<std::string> parts = splitAtColons(spec);
    const std::string& kind = parts[0];
    tStartScene scene;
    // The message repeats the whole spec, and the returned nullopt lets a caller record the reason
    // and leave in one statement.
    auto fail = [&](const std::string& why) {
        error = "--scene " + spec + ": " + why;
        return std::nullopt;
    };
    // Reads the parts at first and first + 1, so the number of parts must be checked before the
    // call. The outputs are written only when both numbers are valid.
    auto numbers = [&](size_t first, int& season, int& second) {
        auto s = parseNumber(parts[first], 1, 9999);
        auto n = parseNumber(parts[first + 1], 1, 9999);
        if (!s || !n) return false;
        season = *s;
        second = *n;
        return true;
    };
    if (kind == "menu" || kind == "seasons") {
        if (parts.size() != 1) return fail("takes no arguments");
        scene.kind = kind == "menu" ? tStartScene::MENU : tStartScene::SEASONS;
        return scene;
    }
    if (kind == "play" || kind == "levels") {
        if (parts.size() != 4) return fail("expected " + kind + ":MODE:SEASON:" + (kind == "play" ? "LEVEL" : "PAGE"));
        auto mode = parseMode(parts[1]);
        if (!mode) return fail("MODE must be normal, master or custom");
        scene.kind = kind == "play" ? tStartScene::PLAY : tStartScene::LEVELS;
        scene.mode = *mode;
        // For "play:master:2:15" the numbers start at part 2, giving season 2 and level 15; for
        // "levels" the last number is the page.
        if (!numbers(2, scene.season, scene.levelOrPage)) return fail("SEASON and the number after it must be 1 to 9999");
        return scene;
    }
    if (kind == "editor") {
        if (parts.size() != 3) return fail("expected editor:SEASON:LEVEL");
        scene.kind = tStartScene::EDITOR;
        // An editor spec has no MODE part, so the mode is fixed and the numbers already start at
        // part 1.
        scene.mode = MODE_CUSTOM;
        if (!numbers(1, scene.season, scene.levelOrPage)) return fail("SEASON and LEVEL must be 1 to 9999");
        return scene;
    }
    return fail("unknown scene (menu, seasons, levels, play or editor)");
}

std::optional<LaunchOptions> LaunchOptions::parse(const std::vector<std::string>& args, std::string& error) {
    LaunchOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--headless") {
            options.headless = true;
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            // Parsing goes on after a help request, so a mistake later in the line still fails.
            options.showHelp = true;
            continue;
        }
        const bool takesValue = arg == "--data-dir" || arg == "--assets" || arg == "--lang" || arg == "--frame" ||
                                arg == "--scene" || arg == "--script";
        if (!takesValue) {
            error = "unknown option " + arg;
            return std::nullopt;
        }
        // The value is taken as it stands, even with a leading dash, which lets "--script -" work;
        // only a missing or empty one is refused.
        if (i + 1 >= args.size() || args[i + 1].empty()) {
            error = arg + " needs a value";
            return std::nullopt;
        }
        // Moving i on consumes the value, so the loop continues with the next option.
        const std::string& value = args[++i];
        if (arg == "--data-dir") {
            options.dataDir = value;
        } else if (arg == "--assets") {
            options.assetsDir = value;
        } else if (arg == "--lang") {
            // A language code: letters, optionally followed by a region (pt_BR, zh-TW), which is
            // dropped; kept in lower case, as the platform reports it.
            std::string code;
            bool valid = true;
            for (size_t k = 0; k < value.size(); ++k) {
                const char c = value[k];
                if (c == '_' || c == '-') {
                    // The separator ends the scan and what follows it is not examined: "pt_BR"
                    // gives "pt", while "_BR" is refused for having no letters in front.
                    valid = k > 0;
                    break;
                }
                if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) {
                    valid = false;
                    break;
                }
                code += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
            }
            if (!valid || code.empty() || code.size() > 3) {
                error = "--lang " + value + ": expected a language code such as ko, ja, en or de";
                return std::nullopt;
            }
            options.language = code;
        } else if (arg == "--frame") {
            // Only a small x separates the numbers. "720x1280" splits into 720 and 1280, and in
            // "720x1280x2" the second half is "1280x2", which parseNumber refuses.
            const size_t x = value.find('x');
            auto w = x == std::string::npos ? std::nullopt : parseNumber(value.substr(0, x), 1, 16384);
            auto h = x == std::string::npos ? std::nullopt : parseNumber(value.substr(x + 1), 1, 16384);
            if (!w || !h) {
                error = "--frame " + value + ": expected WIDTHxHEIGHT in pixels, for example 720x1280";
                return std::nullopt;
            }
            options.frameWidth = *w;
            options.frameHeight = *h;
        } else if (arg == "--scene") {
            auto scene = parseScene(value, error);
            // parseScene has already filled in error.
            if (!scene) return std::nullopt;
            options.startScene = *scene;
        } else {
            // Only --script is left here. A new option with a value needs its own branch above as
            // well as a place in takesValue, or its value would end up in scriptFile.
            options.scriptFile = value;
        }
    }
    return options;
}
