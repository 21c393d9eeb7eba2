/*
 * Opens an SDL window with a GL ES 2 context and reports its sizes. initVideo comes first, then
 * open, which makes window and context together or returns null, and then createRenderer, which
 * draws into that context. The window object owns both handles, so anything using the context has
 * to be finished before it is destroyed. Sizes come in two units: window points for layout and
 * drawable pixels for rendering.
 */
#include "engine/sdl/SdlWindow.h"

#include <algorithm>
#include <string>

#include <SDL.h>

#include "engine/gles/GlesRenderer.h"

namespace engine {

// The hints are set before SDL_InitSubSystem because SDL chooses its video driver there. If video
// is already running, the function succeeds with the driver in use, whatever offscreen asks for.
bool SdlWindow::initVideo(bool offscreen, std::string& error) {
    if (offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // Touches drive the single touch themselves; mouse events made up from them would double it.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // GL ES through EGL on X11 too, as on the phone and in headless runs.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return false;
    }
    return true;
}

namespace {
void requestContext(const ContextAttributes* attributes) {
    // SDL's GL attributes are global and persist between attempts. Without the reset, the second
    // attempt would still ask for the bits that failed in the first.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    if (attributes == nullptr) return;
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, attributes->redBits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, attributes->greenBits);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, attributes->blueBits);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, attributes->alphaBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, attributes->depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, attributes->stencilBits);
}
}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::open(const std::string& title, const Size& frameSize, bool hidden,
                                           const ContextAttributes& attributes, std::string& error) {
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (hidden) flags |= SDL_WINDOW_HIDDEN;
    const int width = static_cast<int>(frameSize.width);
    const int height = static_cast<int>(frameSize.height);
    // The application's attributes first; the requested bits may be what fails, so then SDL's
    // defaults.
    for (const ContextAttributes* request : {&attributes, static_cast<const ContextAttributes*>(nullptr)}) {
        requestContext(request);
        SDL_Window* window =
            SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
        if (window == nullptr) {
            error = std::string("cannot open the window: ") + SDL_GetError();
            continue;
        }
        SDL_GLContext context = SDL_GL_CreateContext(window);
        if (context == nullptr) {
            error = std::string("cannot create a GL ES 2 context: ") + SDL_GetError();
            SDL_DestroyWindow(window);
            continue;
        }
        // Acts on the current context, which SDL_GL_CreateContext has just made current. The
        // result is ignored: a driver that refuses to wait for the display's refresh still gives a
        // usable window.
        SDL_GL_SetSwapInterval(1);
        return std::unique_ptr<SdlWindow>(new SdlWindow(window, context));
    }
    return nullptr;
}

SdlWindow::~SdlWindow() {
    // The context goes before the window it was created for.
    if (mContext != nullptr) SDL_GL_DeleteContext(mContext);
    if (mWindow != nullptr) SDL_DestroyWindow(mWindow);
}

std::unique_ptr<GlesRenderer> SdlWindow::createRenderer(const Size& designSize) {
    // GL calls act on the thread's current context, so this one is made current before the
    // renderer is built.
    SDL_GL_MakeCurrent(mWindow, mContext);
    auto renderer = std::make_unique<GlesRenderer>(designSize);
    const Size drawable = getDrawableSize();
    // The renderer gets two sizes: the design size to lay out in, and the drawable's pixels to
    // fill, which outnumber the window's points on a high-density display.
    renderer->setOutputSize(static_cast<int>(drawable.width), static_cast<int>(drawable.height));
    return renderer;
}

Size SdlWindow::getWindowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(mWindow, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

// Gives the largest content size that fits the window's display, with desktop bars and the
// window's own frame taken off. An empty Size means it is unknown. A usable area of 1920 by 1040
// with borders of 1 left, 1 right, 30 top and 1 bottom gives 1918 by 1009.
Size SdlWindow::getUsableArea() const {
    // SDL's offscreen driver makes up a display of its own; its windows are never on a screen.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr && std::string(driver) == "offscreen") return {};
    const int display = SDL_GetWindowDisplayIndex(mWindow);
    SDL_Rect usable{};
    if (display < 0 || SDL_GetDisplayUsableBounds(display, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return {};
    int top = 0, left = 0, bottom = 0, right = 0;
    // Not every window manager reports its frame (nor before the window is shown): then none.
    if (SDL_GetWindowBordersSize(mWindow, &top, &left, &bottom, &right) != 0) top = left = bottom = right = 0;
    // At least 1 each way, so that borders larger than the area cannot give a zero or negative
    // size, which would read as unknown.
    return {static_cast<float>(std::max(1, usable.w - left - right)), static_cast<float>(std::max(1, usable.h - top - bottom))};
}

Size SdlWindow::getDrawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(mWindow, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void SdlWindow::present() { SDL_GL_SwapWindow(mWindow); }

void SdlWindow::setTitle(const std::string& title) { SDL_SetWindowTitle(mWindow, title.c_str()); }

}  // namespace engine
