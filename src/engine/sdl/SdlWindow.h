#pragma once

#include <memory>
#include <string>

#include "engine/Application.h"
#include "engine/Vec2.h"

struct SDL_Window;

namespace engine {

class GlesRenderer;

// The window of the game (or a hidden one on SDL's offscreen video driver) with a GL ES 2 context
// and the renderer drawing into it. SDL's video subsystem must be up (SdlWindow::initVideo).
class SdlWindow {
public:
    // Starts SDL's video (on the offscreen driver when `offscreen`). False with a message on failure.
    static bool initVideo(bool headless, std::string& error);

    // A resizable window of the frame size in pixels (hidden when `hidden`) with a current GL ES 2
    // context of the attributes (of SDL's defaults where those are refused).
    static std::unique_ptr<SdlWindow> open(const std::string& title, const Size& frameSize, bool hidden,
                                           const ContextAttributes& attributes, std::string& error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // The renderer drawing into the window's context, sized to its drawable.
    std::unique_ptr<GlesRenderer> createRenderer(const Size& designSize);

    SDL_Window* handle() const { return mWindow; }
    // The window's size in the units of its mouse events.
    Size getWindowSize() const;
    // The room the window may take, in window units: the usable area of its display (without the
    // desktop's panels) less the window manager's frame around it, as far as SDL knows them. A side
    // of 0 when the display does not say, and for SDL's offscreen driver, which has no screen.
    Size getUsableArea() const;
    // The window's drawable in pixels (larger than the window on high-density screens).
    Size getDrawableSize() const;
    // Shows the frame drawn.
    void present();
    void setTitle(const std::string& title);

private:
    SdlWindow(SDL_Window* window, void* context) : mWindow(window), mContext(context) {}
    SDL_Window* mWindow;
    void* mContext;  // SDL_GLContext
};

}  // namespace engine
