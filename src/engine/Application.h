#pragma once

#include <string>

namespace engine {

// The bits that the application asks of the drawing surface before it is created.
struct ContextAttributes {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
};

// The application object: one per process, created by the entry point and driven by the platform
// backend, which asks for the context attributes, reports the end of launching and the moves to
// and from the background.
class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The application created last and still alive, or null.
    static Application* instance();

    // Asked before the view is created.
    virtual ContextAttributes contextAttributes() const { return {}; }
    // The platform is ready: set up the scene runner and run the first scene. False ends the run.
    virtual bool onLaunched() = 0;
    virtual void onEnteredBackground() {}
    virtual void onEnteringForeground() {}

    // The platform's current language as a two-letter code ("ko", "ja", "en", "de", ...), as
    // engine::Locale gives it: the one set with setLanguageOverride (the --lang option), else the
    // environment's.
    static std::string currentLanguageCode();
    // Takes the language part of a code or locale name ("ko_KR.UTF-8" gives "ko"); an empty one
    // goes back to the environment's language.
    static void setLanguageOverride(const std::string& code);
};

}  // namespace engine
