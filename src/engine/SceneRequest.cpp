/*
 * Turns the --scene text into a request by cutting it at its colons and checking the parts against
 * the form that the first part names. The parts fill a local request, so the caller's one changes
 * only when the whole text is accepted.
 */
#include "engine/SceneRequest.h"

#include <vector>

namespace engine {

namespace {
// Keeps empty parts and returns at least one, so parse() may read parts[0] even for an empty text.
// "menu:" gives "menu" and "", two parts, and is refused.
std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t colon = text.find(':', start);
        parts.push_back(text.substr(start, colon == std::string::npos ? std::string::npos : colon - start));
        if (colon == std::string::npos) break;
        start = colon + 1;
    }
    return parts;
}

// Takes one to six digits, so the value stays at 999999 or below and cannot overflow a 32-bit int.
// "007" gives 7; "0", "-1" and "1234567" fail and leave `out` alone.
bool positive(const std::string& text, int& out) {
    if (text.empty() || text.size() > 6) return false;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    if (value <= 0) return false;
    out = value;
    return true;
}

bool isMode(const std::string& m) { return m == "normal" || m == "master" || m == "custom"; }
}  // namespace

bool SceneRequest::parse(const std::string& text, SceneRequest& out, std::string& error) {
    const auto parts = split(text);
    SceneRequest sceneRequest;
    sceneRequest.kind = parts[0];
    bool ok = false;
    if (sceneRequest.kind == "menu" || sceneRequest.kind == "seasons") {
        ok = parts.size() == 1;
    } else if (sceneRequest.kind == "play") {
        ok = parts.size() == 4 && isMode(parts[1]) && positive(parts[2], sceneRequest.season) && positive(parts[3], sceneRequest.level);
        if (ok) sceneRequest.mode = parts[1];
    } else if (sceneRequest.kind == "editor") {
        ok = parts.size() == 3 && positive(parts[1], sceneRequest.season) && positive(parts[2], sceneRequest.level);
    } else if (sceneRequest.kind == "levels") {
        ok = parts.size() == 4 && isMode(parts[1]) && positive(parts[2], sceneRequest.season) && positive(parts[3], sceneRequest.page);
        if (ok) sceneRequest.mode = parts[1];
    }
    if (!ok) {
        error = "--scene \"" + text +
                "\" is not play:MODE:SEASON:LEVEL, editor:SEASON:LEVEL, levels:MODE:SEASON:PAGE, seasons or menu "
                "(MODE: normal, master or custom; numbers from 1)";
        return false;
    }
    out = sceneRequest;
    return true;
}

}  // namespace engine
