// The floor of a headless start: a bare program that brings up EGL (Mesa's surfaceless platform)
// with a GL ES 2 context drawing into a 480 x 800 framebuffer, makes the one shader program a
// GLES2 program needs to draw, loads the pictures named on its command line (read, decoded,
// uploaded as textures) and opens the font families named there (found through fontconfig, as a
// program showing system fonts by name finds them), then quits. With --draw it also draws
// each picture once, blended, and reads a pixel back: what drawing at all adds (the driver
// compiles its shaders on the first draw). bench/report.py runs it beside `vorda --headless` and
// compares the time and the peak memory.
//
//     bare_startup [--draw] FAMILY... -- PICTURE...
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/ImageDecoder.h"

namespace {

// The file of the installed font that best matches a family name; empty when there is none.
std::string fontFile(const std::string& family) {
    std::string path;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
    if (pattern == nullptr) return path;
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* best = FcFontMatch(nullptr, pattern, &result)) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(best, FC_FILE, 0, &file) == FcResultMatch) path = reinterpret_cast<const char*>(file);
        FcPatternDestroy(best);
    }
    FcPatternDestroy(pattern);
    return path;
}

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
    bool draw = false;
    for (int i = 1; i < argc; ++i) {
        if (!afterSeparator && std::strcmp(argv[i], "--draw") == 0) {
            draw = true;
            continue;
        }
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

    const GLuint program = glCreateProgram();
    const char* sources[2] = {
        "attribute vec2 position; attribute vec2 uv; varying vec2 vUv;"
        "void main() { vUv = uv; gl_Position = vec4(position, 0.0, 1.0); }",
        "precision mediump float; varying vec2 vUv; uniform sampler2D tex;"
        "void main() { gl_FragColor = texture2D(tex, vUv); }"};
    const GLenum kinds[2] = {GL_VERTEX_SHADER, GL_FRAGMENT_SHADER};
    for (int k = 0; k < 2; ++k) {
        const GLuint shader = glCreateShader(kinds[k]);
        glShaderSource(shader, 1, &sources[k], nullptr);
        glCompileShader(shader);
        glAttachShader(program, shader);
        glDeleteShader(shader);
    }
    glBindAttribLocation(program, 0, "position");
    glBindAttribLocation(program, 1, "uv");
    glLinkProgram(program);
    glUseProgram(program);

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

    if (TTF_Init() != 0 || !FcInit()) return 1;
    std::vector<TTF_Font*> opened;
    for (const std::string& font : fonts) {
        TTF_Font* f = TTF_OpenFont(fontFile(font).c_str(), 20);
        if (f == nullptr) {
            std::fprintf(stderr, "bare_startup: cannot open %s\n", font.c_str());
            return 1;
        }
        opened.push_back(f);
    }
    if (draw) {
        // A quad over the middle of the frame, the way a sprite is drawn.
        const float quad[] = {-0.5f, -0.5f, 0, 1, 0.5f, -0.5f, 1, 1, 0.5f, 0.5f, 1, 0, -0.5f, 0.5f, 0, 0};
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), quad);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), quad + 2);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glClear(GL_COLOR_BUFFER_BIT);
        for (GLuint texture : textures) {
            glBindTexture(GL_TEXTURE_2D, texture);
            glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
        }
        unsigned char pixel[4];
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    }
    glFinish();

    for (TTF_Font* f : opened) TTF_CloseFont(f);
    TTF_Quit();
    glDeleteTextures(static_cast<GLsizei>(textures.size()), textures.data());
    glDeleteProgram(program);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &colour);
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display, context);
    eglTerminate(display);
    return 0;
}
