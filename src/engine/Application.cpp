#include "engine/Application.h"

#include <cctype>

#include "engine/Locale.h"

namespace engine {

namespace {
Application*& current() {
    static Application* app = nullptr;
    return app;
}

// "ko_KR.UTF-8" gives "ko"; a name without letters gives nothing.
std::string languageOfLocaleName(const std::string& name) {
    std::string code;
    for (char c : name) {
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return code;
}
}  // namespace

Application::Application() { current() = this; }

Application::~Application() {
    if (current() == this) current() = nullptr;
}

Application* Application::instance() { return current(); }

std::string Application::currentLanguageCode() { return Locale::languageCode(); }

void Application::setLanguageOverride(const std::string& code) {
    Locale::setLanguageCode(languageOfLocaleName(code));
}

}  // namespace engine
