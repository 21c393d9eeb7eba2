#include "engine/sdl/SdlWindow.h"

#include <SDL.h>

#include "engine/sdl/SdlRenderer.h"

namespace engine {

bool SdlWindow::initVideo(bool headless, std::string& error) {
    if (headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // Touches drive the single touch themselves; mouse events made up from them would double it.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // The software renderer draws into the window's own pixels rather than through a GL texture,
    // so that it works where no GL driver is loaded.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return false;
    }
    return true;
}

std::unique_ptr<SdlWindow> SdlWindow::open(const std::string& title, const Size& frameSize, bool headless,
                                           const ContextAttributes& attributes, std::string& error) {
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, attributes.redBits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, attributes.greenBits);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, attributes.blueBits);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, attributes.alphaBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, attributes.depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, attributes.stencilBits);
    Uint32 flags = SDL_WINDOW_RESIZABLE;
    if (headless) flags |= SDL_WINDOW_HIDDEN;
    SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          static_cast<int>(frameSize.width), static_cast<int>(frameSize.height), flags);
    if (window == nullptr) {
        error = std::string("cannot open the window: ") + SDL_GetError();
        return nullptr;
    }
    return std::unique_ptr<SdlWindow>(new SdlWindow(window));
}

SdlWindow::~SdlWindow() {
    if (mWindow != nullptr) SDL_DestroyWindow(mWindow);
}

std::unique_ptr<SdlRenderer> SdlWindow::createRenderer(const Size& designSize, std::string& error) {
    SDL_Renderer* renderer = nullptr;
#if defined(__SANITIZE_ADDRESS__)
    // Sanitizer builds draw in software: the GL driver keeps memory for the life of the process
    // that the leak checker would report at every exit.
    renderer = SDL_CreateRenderer(mWindow, -1, SDL_RENDERER_SOFTWARE);
#endif
    if (renderer == nullptr) renderer = SDL_CreateRenderer(mWindow, -1, SDL_RENDERER_ACCELERATED);
    if (renderer == nullptr) {
        // The requested context bits may be what failed; the defaults, then software.
        SDL_GL_ResetAttributes();
        renderer = SDL_CreateRenderer(mWindow, -1, SDL_RENDERER_ACCELERATED);
    }
    if (renderer == nullptr) renderer = SDL_CreateRenderer(mWindow, -1, SDL_RENDERER_SOFTWARE);
    if (renderer == nullptr) {
        error = std::string("cannot create a renderer: ") + SDL_GetError();
        return nullptr;
    }
    return std::make_unique<SdlRenderer>(renderer, designSize);
}

Size SdlWindow::getWindowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(mWindow, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void SdlWindow::setTitle(const std::string& title) { SDL_SetWindowTitle(mWindow, title.c_str()); }

}  // namespace engine
