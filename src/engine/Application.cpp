/*
 * Keeps one global pointer to the application constructed last, and hands language queries and
 * overrides to Locale.
 */
#include "engine/Application.h"


#include "engine/Locale.h"

namespace engine {

namespace {
Application*& current() {
    static Application* app = nullptr;
    return app;
}

}  // namespace

Application::Application() { current() = this; }

Application::~Application() {
    // An older application destroyed after a newer one was constructed leaves the newer one
    // registered.
    if (current() == this) current() = nullptr;
}

Application* Application::instance() { return current(); }

std::string Application::currentLanguageCode() { return Locale::languageCode(); }

void Application::setLanguageOverride(const std::string& code) {
    Locale::setLanguageCode(Locale::languageOfLocaleName(code));
}

}  // namespace engine
