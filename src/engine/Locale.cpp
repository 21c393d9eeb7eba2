/*
 * Keeps the language code the game sees in one function-local optional. The first languageCode
 * call without a code reads the environment and stores the result, so later changes to the
 * environment go unnoticed until setLanguageCode is given an empty code.
 */
#include "engine/Locale.h"

#include <cctype>
#include <cstdlib>
#include <optional>

namespace engine {

namespace {
std::optional<std::string>& chosenCode() {
    static std::optional<std::string> code;
    return code;
}

std::string lowerCase(std::string text) {
    // std::tolower is undefined for negative values other than EOF, so bytes above 127 go through
    // unsigned char first.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}
}  // namespace

std::string Locale::languageCode() {
    auto& chosen = chosenCode();
    if (!chosen) chosen = fromEnvironment();
    return *chosen;
}

void Locale::setLanguageCode(const std::string& code) {
    if (code.empty()) {
        chosenCode().reset();
    } else {
        // Lower-cased but not shortened: "ko_KR" is kept as "ko_kr".
        chosenCode() = lowerCase(code);
    }
}

std::string Locale::fromEnvironment() {
    std::string value;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* text = std::getenv(name);
        if (text != nullptr && *text != '\0') {
            value = text;
            break;
        }
    }
    // "C", "POSIX" and the C locale with a codeset ("C.UTF-8") name no language.
    if (value.empty() || value == "C" || value == "POSIX" || value.rfind("C.", 0) == 0) return "en";
    // Two leading letters are enough: "de_DE.UTF-8" gives "de", while "x" or "1a" falls back to
    // "en".
    if (value.size() < 2 || !std::isalpha(static_cast<unsigned char>(value[0])) ||
        !std::isalpha(static_cast<unsigned char>(value[1]))) {
        return "en";
    }
    return lowerCase(value.substr(0, 2));
}

std::string Locale::languageOfLocaleName(const std::string& name) {
    std::string code;
    for (char c : name) {
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return code;
}

}  // namespace engine
