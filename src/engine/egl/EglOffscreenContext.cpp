/*
 * Builds an offscreen GL ES 2 context in two stages. create opens a display, picks a configuration
 * and records the size; createContext then makes the context current and gives it a colour buffer.
 * replaceContext repeats only the second stage, on the display, configuration and size already
 * held. A stage that fails leaves its message in `error`.
 */
#include "engine/egl/EglOffscreenContext.h"

#include <EGL/eglext.h>

#include <cstdio>
#include <cstring>

namespace engine {

namespace {

bool hasExtension(const char* extensions, const char* name) {
    if (extensions == nullptr) return false;
    const size_t length = std::strlen(name);
    // One extension name may be the beginning of another, so a hit counts only when a space or an
    // end of the string bounds it on both sides; otherwise the search goes on behind it.
    for (const char* p = extensions; (p = std::strstr(p, name)) != nullptr; p += length) {
        const bool starts = p == extensions || p[-1] == ' ';
        const bool ends = p[length] == ' ' || p[length] == '\0';
        if (starts && ends) return true;
    }
    return false;
}

// eglGetError reports on the latest EGL call of the thread and resets the code, so this has to run
// before any other EGL call follows the one that failed.
std::string eglError(const char* what) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%04x", static_cast<unsigned>(eglGetError()));
    return std::string(what) + " (EGL error " + code + ")";
}

// Mesa's surfaceless platform needs neither a display server nor a device; other EGLs get their
// default display.
EGLDisplay openDisplay() {
    // Without a display this asks for the client extensions. An EGL that has none to report
    // returns null, which hasExtension takes as an empty list.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay != nullptr) {
            EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
            if (display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr)) return display;
        }
    }
    // Also reached when the surfaceless display was offered but could not be opened or
    // initialised.
    EGLDisplay display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr)) return display;
    return EGL_NO_DISPLAY;
}

}  // namespace

std::unique_ptr<EglOffscreenContext> EglOffscreenContext::create(int widthPx, int heightPx, std::string& error) {
    // Each early return below destroys this partly filled object; the destructor skips the handles
    // that are still unset.
    std::unique_ptr<EglOffscreenContext> context(new EglOffscreenContext());
    context->mDisplay = openDisplay();
    if (context->mDisplay == EGL_NO_DISPLAY) {
        error = eglError("no EGL display for drawing offscreen");
        return nullptr;
    }
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        error = eglError("EGL offers no OpenGL ES");
        return nullptr;
    }
    context->mSurfaceless =
        hasExtension(eglQueryString(context->mDisplay, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context");
    // The surface type is a mask of required bits, and 0 requires none. Leaving the attribute out
    // would not do the same: EGL then asks for window support by default.
    const EGLint surfaceType = context->mSurfaceless ? 0 : EGL_PBUFFER_BIT;
    const EGLint attributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_SURFACE_TYPE, surfaceType,
                                 EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8, EGL_NONE};
    EGLint found = 0;
    // The call can succeed without a match, so the count is tested as well.
    if (!eglChooseConfig(context->mDisplay, attributes, &context->mConfig, 1, &found) || found < 1) {
        error = eglError("no EGL configuration for GL ES 2");
        return nullptr;
    }
    // The size has to be in place before createContext, which allocates the colour buffer from it.
    context->mWidth = widthPx;
    context->mHeight = heightPx;
    if (!context->createContext(error)) return nullptr;
    return context;
}

bool EglOffscreenContext::createContext(std::string& error) {
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    mContext = eglCreateContext(mDisplay, mConfig, EGL_NO_CONTEXT, contextAttributes);
    if (mContext == EGL_NO_CONTEXT) {
        error = eglError("cannot create a GL ES 2 context");
        return false;
    }
    if (!mSurfaceless) {
        // This surface only lets the context become current. Drawing goes to the framebuffer
        // object, so 1x1 is enough for every output size.
        const EGLint pbufferAttributes[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
        mSurface = eglCreatePbufferSurface(mDisplay, mConfig, pbufferAttributes);
        if (mSurface == EGL_NO_SURFACE) {
            error = eglError("cannot create a pbuffer");
            return false;
        }
    }
    // GL calls need a current context, so this comes before createFramebuffer.
    if (!makeCurrent()) {
        error = eglError("cannot make the GL ES 2 context current");
        return false;
    }
    return createFramebuffer(error);
}

bool EglOffscreenContext::createFramebuffer(std::string& error) {
    glGenTextures(1, &mColor);
    glBindTexture(GL_TEXTURE_2D, mColor);
    // The texture has a single level, while GL's default minifying filter expects mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, mWidth, mHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &mFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, mFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, mColor, 0);
    // Unbinding the texture does not detach it, and the framebuffer stays bound for the drawing to
    // come.
    glBindTexture(GL_TEXTURE_2D, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        error = "the offscreen colour buffer of " + std::to_string(mWidth) + "x" + std::to_string(mHeight) +
                " is not complete";
        return false;
    }
    glViewport(0, 0, mWidth, mHeight);
    return true;
}

bool EglOffscreenContext::resize(int widthPx, int heightPx, std::string& error) {
    if (widthPx == mWidth && heightPx == mHeight) return true;
    mWidth = widthPx;
    mHeight = heightPx;
    // New storage for the same texture name keeps its attachment, so the framebuffer only needs
    // its completeness checked again.
    glBindTexture(GL_TEXTURE_2D, mColor);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, mWidth, mHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, mFramebuffer);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        error = "the offscreen colour buffer cannot be " + std::to_string(mWidth) + "x" + std::to_string(mHeight);
        return false;
    }
    return true;
}

bool EglOffscreenContext::makeCurrent() {
    if (!eglMakeCurrent(mDisplay, mSurface, mSurface, mContext)) return false;
    // There is no framebuffer yet when createContext calls this; later calls bind it again in case
    // another was bound meanwhile.
    if (mFramebuffer != 0) glBindFramebuffer(GL_FRAMEBUFFER, mFramebuffer);
    return true;
}

bool EglOffscreenContext::replaceContext(std::string& error) {
    destroyContext();
    return createContext(error);
}

void EglOffscreenContext::destroyContext() {
    // The context is released first, because EGL puts off destroying a context or surface that is
    // still current.
    eglMakeCurrent(mDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (mSurface != EGL_NO_SURFACE) eglDestroySurface(mDisplay, mSurface);
    if (mContext != EGL_NO_CONTEXT) eglDestroyContext(mDisplay, mContext);
    mSurface = EGL_NO_SURFACE;
    mContext = EGL_NO_CONTEXT;
    // The GL names went with the context. At 0, mFramebuffer also keeps makeCurrent from binding
    // an old name in the next context.
    mFramebuffer = 0;
    mColor = 0;
}

EglOffscreenContext::~EglOffscreenContext() {
    if (mDisplay == EGL_NO_DISPLAY) return;
    // GL deletes names in whichever context is current, so with another one current the same
    // numbers could belong to its objects.
    if (mContext != EGL_NO_CONTEXT && eglGetCurrentContext() == mContext) {
        glDeleteFramebuffers(1, &mFramebuffer);
        glDeleteTextures(1, &mColor);
    }
    destroyContext();
    // The display stays initialised: EGL hands the same one to every context of the process.
    eglReleaseThread();
}

}  // namespace engine
