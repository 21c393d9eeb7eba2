#pragma once

// Reads assets/manifest.txt, the list of every asset file the game loads, with its role.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace asset_test {

struct ManifestEntry {
    std::string role;    // picture, button, file, sound, strings or key
    std::string name;
    int width = 0;       // pictures: size in design units
    int height = 0;
    bool words = false;  // pictures that carry text exist in [ko] and [ja] variants too
    std::string format;  // keys: the printf conversions the caller fills in ("d"), or empty
    int line = 0;
};

inline std::filesystem::path sourceDir() { return VORDA_SOURCE_DIR; }
inline std::filesystem::path resDir() { return sourceDir() / "assets" / "res"; }

// Parses the manifest; malformed lines are returned in `errors` as "line N: reason".
inline std::vector<ManifestEntry> readManifest(const std::filesystem::path& path,
                                               std::vector<std::string>& errors) {
    std::vector<ManifestEntry> entries;
    std::ifstream in(path);
    if (!in) {
        errors.push_back("cannot open " + path.string());
        return entries;
    }
    std::string text;
    int lineNo = 0;
    while (std::getline(in, text)) {
        ++lineNo;
        if (auto hash = text.find('#'); hash != std::string::npos) text.erase(hash);
        std::istringstream fields(text);
        ManifestEntry entry;
        entry.line = lineNo;
        if (!(fields >> entry.role)) continue;
        auto fail = [&](const std::string& why) {
            errors.push_back("line " + std::to_string(lineNo) + ": " + why);
        };
        if (!(fields >> entry.name)) {
            fail("no name");
            continue;
        }
        if (entry.role == "picture" || entry.role == "button" || entry.role == "file") {
            std::string size;
            char x = 0;
            if (!(fields >> size) || !(std::istringstream(size) >> entry.width >> x >> entry.height) ||
                x != 'x' || entry.width <= 0 || entry.height <= 0) {
                fail("no size WxH for " + entry.name);
                continue;
            }
            std::string flag;
            while (fields >> flag) {
                if (flag == "words") entry.words = true;
                else fail("unknown flag " + flag);
            }
        } else if (entry.role == "key") {
            fields >> entry.format;
        } else if (entry.role != "sound" && entry.role != "strings") {
            fail("unknown role " + entry.role);
            continue;
        }
        entries.push_back(entry);
    }
    return entries;
}

}  // namespace asset_test
