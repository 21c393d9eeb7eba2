// The floor of a headless start: a bare program that brings up EGL (Mesa's surfaceless platform)
// with a GL ES 2 context drawing into a 480 x 800 framebuffer, loads the pictures named on its
// command line (read, decoded, uploaded as textures) and opens the fonts named there, then quits.
// bench/report.py runs it beside `vorda --headless` and compares the time and the peak memory.
//
//     bare_startup FONT... -- PICTURE...
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/ImageDecoder.h"

namespace {

EGLDisplay surfacelessDisplay() {
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay == nullptr) return EGL_NO_DISPLAY;
    return getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> fonts, pictures;
    bool afterSeparator = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0) {
            afterSeparator = true;
            continue;
        }
        (afterSeparator ? pictures : fonts).push_back(argv[i]);
    }

    EGLDisplay display = surfacelessDisplay();
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr) || !eglBindAPI(EGL_OPENGL_ES_API)) {
        std::fprintf(stderr, "bare_startup: no EGL display\n");
        return 1;
    }
    const EGLint attributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_SURFACE_TYPE, 0, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint found = 0;
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = EGL_NO_CONTEXT;
    if (eglChooseConfig(display, attributes, &config, 1, &found) && found == 1) {
        context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    }
    if (context == EGL_NO_CONTEXT || !eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        std::fprintf(stderr, "bare_startup: no GL ES 2 context\n");
        return 1;
    }
    GLuint colour = 0, framebuffer = 0;
    glGenTextures(1, &colour);
    glBindTexture(GL_TEXTURE_2D, colour);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 480, 800, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);

    std::vector<GLuint> textures(pictures.size());
    glGenTextures(static_cast<GLsizei>(textures.size()), textures.data());
    for (size_t i = 0; i < pictures.size(); ++i) {
        std::ifstream in(pictures[i], std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        const engine::Image image = engine::ImageDecoder::decode(bytes.str());
        if (image.empty()) {
            std::fprintf(stderr, "bare_startup: cannot load %s\n", pictures[i].c_str());
            return 1;
        }
        glBindTexture(GL_TEXTURE_2D, textures[i]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     image.rgba.data());
    }

    if (TTF_Init() != 0) return 1;
    std::vector<TTF_Font*> opened;
    for (const std::string& font : fonts) {
        TTF_Font* f = TTF_OpenFont(font.c_str(), 20);
        if (f == nullptr) {
            std::fprintf(stderr, "bare_startup: cannot open %s\n", font.c_str());
            return 1;
        }
        opened.push_back(f);
    }
    glFinish();

    for (TTF_Font* f : opened) TTF_CloseFont(f);
    TTF_Quit();
    glDeleteTextures(static_cast<GLsizei>(textures.size()), textures.data());
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &colour);
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display, context);
    eglTerminate(display);
    return 0;
}
