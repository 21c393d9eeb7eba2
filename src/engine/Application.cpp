#include "engine/Application.h"

#include <cctype>
#include <cstdlib>

namespace engine {

namespace {
Application*& current() {
    static Application* app = nullptr;
    return app;
}

std::string& languageOverride() {
    static std::string code;
    return code;
}

// "ko_KR.UTF-8" gives "ko"; "C" and "POSIX" say nothing about a language.
std::string languageOfLocaleName(const char* name) {
    if (name == nullptr) return {};
    std::string code;
    for (const char* p = name; *p != '\0' && std::isalpha(static_cast<unsigned char>(*p)); ++p) {
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
    }
    if (code.empty() || code == "c" || code == "posix") return {};
    return code;
}
}  // namespace

Application::Application() { current() = this; }

Application::~Application() {
    if (current() == this) current() = nullptr;
}

Application* Application::instance() { return current(); }

std::string Application::currentLanguageCode() {
    if (!languageOverride().empty()) return languageOverride();
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value == nullptr || *value == '\0') continue;
        std::string code = languageOfLocaleName(value);
        return code.empty() ? "en" : code;
    }
    return "en";
}

void Application::setLanguageOverride(const std::string& code) {
    languageOverride() = languageOfLocaleName(code.c_str());
}

}  // namespace engine
