#pragma once

#include <memory>
#include <string>

#include "engine/Application.h"
#include "engine/Vec2.h"

struct SDL_Window;

namespace engine {

class SdlRenderer;

// The window of the game, or for headless runs a hidden one on SDL's offscreen video driver, with
// its renderer. SDL's video subsystem must be up (SdlWindow::initVideo).
class SdlWindow {
public:
    // Starts SDL's video (on the offscreen driver when headless). False with a message on failure.
    static bool initVideo(bool headless, std::string& error);

    // A resizable window of the frame size in pixels (hidden when headless).
    static std::unique_ptr<SdlWindow> open(const std::string& title, const Size& frameSize, bool headless,
                                           const ContextAttributes& attributes, std::string& error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // A renderer drawing into the window: GL-accelerated first, SDL's software renderer when that
    // is not available. Null with a message when neither works.
    std::unique_ptr<SdlRenderer> createRenderer(const Size& designSize, std::string& error);

    SDL_Window* handle() const { return mWindow; }
    // The window's size in the units of its mouse events.
    Size getWindowSize() const;
    void setTitle(const std::string& title);

private:
    explicit SdlWindow(SDL_Window* window) : mWindow(window) {}
    SDL_Window* mWindow;
};

}  // namespace engine
