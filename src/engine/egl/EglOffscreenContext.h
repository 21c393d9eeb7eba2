#pragma once

#include <EGL/egl.h>
#include <GLES2/gl2.h>

#include <memory>
#include <string>

namespace engine {

// A GL ES 2 context without a window, for headless runs and tests: EGL on Mesa's surfaceless
// platform (or the default display with a small pbuffer), drawing into a framebuffer object of the
// requested size, which stays bound. Reading it back gives the frame.
class EglOffscreenContext {
public:
    // A current context with a colour buffer of the size; null with a message when EGL or GL ES 2
    // is not available.
    static std::unique_ptr<EglOffscreenContext> create(int widthPx, int heightPx, std::string& error);
    ~EglOffscreenContext();
    EglOffscreenContext(const EglOffscreenContext&) = delete;
    EglOffscreenContext& operator=(const EglOffscreenContext&) = delete;

    int width() const { return mWidth; }
    int height() const { return mHeight; }
    // A colour buffer of another size (its pixels are undefined until drawn).
    bool resize(int widthPx, int heightPx, std::string& error);
    bool makeCurrent();
    // What a phone does to a paused application: the context goes with every GL object in it,
    // and a new one is made current (with a fresh colour buffer of the same size).
    bool replaceContext(std::string& error);

private:
    EglOffscreenContext() = default;
    bool createContext(std::string& error);
    bool createFramebuffer(std::string& error);
    void destroyContext();

    EGLDisplay mDisplay = EGL_NO_DISPLAY;
    EGLConfig mConfig = nullptr;
    EGLContext mContext = EGL_NO_CONTEXT;
    EGLSurface mSurface = EGL_NO_SURFACE;  // a 1x1 pbuffer where surfaceless contexts are not offered
    bool mSurfaceless = false;
    GLuint mFramebuffer = 0;
    GLuint mColor = 0;
    int mWidth = 0;
    int mHeight = 0;
};

}  // namespace engine
