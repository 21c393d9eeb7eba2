#include "engine/gles/GlesRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>

#include "engine/gles/GlesContextState.h"
#include "engine/gles/GlesTexture.h"

namespace engine {

namespace {

// GLSL ES 1.00: the same text compiles on GLES2 and WebGL 1.
const char* const VERTEX_SHADER = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
attribute float a_premultiply;
uniform vec2 u_scale;
varying vec2 v_texCoord;
varying vec4 v_color;
varying float v_premultiply;
void main() {
    gl_Position = vec4(a_position * u_scale + vec2(-1.0, 1.0), 0.0, 1.0);
    v_texCoord = a_texCoord;
    v_color = a_color;
    v_premultiply = a_premultiply;
}
)";

const char* const FRAGMENT_SHADER = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D u_texture;
varying vec2 v_texCoord;
varying vec4 v_color;
varying float v_premultiply;
void main() {
    vec4 c = texture2D(u_texture, v_texCoord) * v_color;
    gl_FragColor = vec4(c.rgb * mix(1.0, c.a, v_premultiply), c.a);
}
)";

// Textured quads and polygons drawn with the usual alpha blending have their colour multiplied by
// alpha in the shader and are blended with these factors, which gives the same colour and alpha.
constexpr BlendFunc PREMULTIPLIED_BLEND{BlendFactor::One, BlendFactor::OneMinusSrcAlpha};
// What an opaque picture drawn at full alpha comes to: the source replaces what is below, and a
// software rasteriser need not read the frame back for it (a full-screen background is most of
// what a frame rasterises).
constexpr BlendFunc REPLACE{BlendFactor::One, BlendFactor::Zero};

GLenum toGl(BlendFactor f) {
    switch (f) {
        case BlendFactor::Zero: return GL_ZERO;
        case BlendFactor::One: return GL_ONE;
        case BlendFactor::SrcAlpha: return GL_SRC_ALPHA;
        case BlendFactor::OneMinusSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
        case BlendFactor::DstAlpha: return GL_DST_ALPHA;
        case BlendFactor::OneMinusDstAlpha: return GL_ONE_MINUS_DST_ALPHA;
    }
    return GL_ONE;
}

GLubyte channel(float v) { return static_cast<GLubyte>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

GLuint compile(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[512] = {0};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        std::fprintf(stderr, "vorda: a shader does not compile: %s\n", log);
    }
    return shader;
}

}  // namespace

namespace {
int pageSizeFor(int wanted) {
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    return largest > 0 ? std::min(wanted, static_cast<int>(largest)) : wanted;
}
}  // namespace

GlesRenderer::GlesRenderer(const Size& designSize, int atlasPageSize)
    : mContext(std::make_shared<GlesContextState>(pageSizeFor(atlasPageSize))), mDesignSize(designSize) {
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    setOutputSize(viewport[2], viewport[3]);
    createGlObjects();
}

GlesRenderer::~GlesRenderer() {
    clearPictureCache();
    mWhite.reset();
    mContext->deleteAll();
    if (mBuffer != 0) glDeleteBuffers(1, &mBuffer);
    if (mProgram != 0) glDeleteProgram(mProgram);
}

void GlesRenderer::createGlObjects() {
    const GLuint vertex = compile(GL_VERTEX_SHADER, VERTEX_SHADER);
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, FRAGMENT_SHADER);
    mProgram = glCreateProgram();
    glAttachShader(mProgram, vertex);
    glAttachShader(mProgram, fragment);
    glLinkProgram(mProgram);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(mProgram, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        char log[512] = {0};
        glGetProgramInfoLog(mProgram, sizeof log, nullptr, log);
        std::fprintf(stderr, "vorda: the drawing program does not link: %s\n", log);
    }
    mScaleUniform = glGetUniformLocation(mProgram, "u_scale");
    mTextureUniform = glGetUniformLocation(mProgram, "u_texture");
    mPositionAttrib = glGetAttribLocation(mProgram, "a_position");
    mTexCoordAttrib = glGetAttribLocation(mProgram, "a_texCoord");
    mColorAttrib = glGetAttribLocation(mProgram, "a_color");
    mPremultiplyAttrib = glGetAttribLocation(mProgram, "a_premultiply");
    glGenBuffers(1, &mBuffer);
    mBufferBytes = 0;
}

void GlesRenderer::recreateGlObjects() {
    // Draws queued in the lost context cannot run in the new one.
    mVertices.clear();
    mBatches.clear();
    mContext->startGeneration();
    createGlObjects();
}

GLuint GlesRenderer::whiteTexture(GLfloat& u, GLfloat& v) {
    if (!mWhite) {
        Image white(1, 1);
        std::fill(white.rgba.begin(), white.rgba.end(), 255);
        mWhite = std::make_shared<GlesTexture>(std::move(white), "white", mContext);
    }
    const TextureRegion centre = mWhite->glRegion({0.5f, 0.5f, 0.5f, 0.5f});
    u = centre.u0;
    v = centre.v0;
    return mWhite->glName(*mContext);
}

int GlesRenderer::atlasPageCount() { return mContext->atlas().pageCount(); }

void GlesRenderer::setOutputSize(int widthPx, int heightPx) {
    mOutputWidth = std::max(0, widthPx);
    mOutputHeight = std::max(0, heightPx);
    mPicture = {0, 0, mOutputWidth, mOutputHeight};
}

void GlesRenderer::setPictureRect(int x, int y, int widthPx, int heightPx) {
    mPicture = {x, y, std::max(0, widthPx), std::max(0, heightPx)};
}

void GlesRenderer::pushMatrix() { mStack.push_back(mCurrent); }

void GlesRenderer::popMatrix() {
    if (mStack.empty()) return;
    mCurrent = mStack.back();
    mStack.pop_back();
}

void GlesRenderer::loadMatrix(const Mat4& m) { mCurrent = m; }

void GlesRenderer::setBlendFunc(const BlendFunc& blend) { mBlend = blend; }

Vec2 GlesRenderer::toPixels(const Vec2& designPoint) const {
    const Vec2 p = mCurrent.transformPoint(designPoint);
    return {p.x * mScaleX, (mDesignSize.height - p.y) * mScaleY};
}

void GlesRenderer::useState(GLuint texture, const BlendFunc& blend) {
    const auto first = static_cast<GLsizei>(mVertices.size());
    if (!mBatches.empty()) {
        Batch& last = mBatches.back();
        if (last.texture == texture && last.blend == blend) return;
        if (last.count == 0) {
            last = Batch{texture, blend, first, 0};
            return;
        }
    }
    mBatches.push_back(Batch{texture, blend, first, 0});
}

void GlesRenderer::drawSolidPolygon(const Vec2* vertices, int count, const Color4F& color) {
    if (vertices == nullptr || count < 3) return;
    const float f = getOpacityFactor();
    // The usual alpha blending is done on colours multiplied by alpha, as textures are. Other
    // blend functions take the colour as given; with a source factor of one it acts as if
    // multiplied by its alpha, so a fading scene scales all four channels, otherwise only alpha.
    const bool alphaBlend = mBlend == ALPHA_BLEND;
    const bool scaleColour = !alphaBlend && mBlend.src == BlendFactor::One;
    Vertex v{};
    v.r = channel(scaleColour ? color.r * f : color.r);
    v.g = channel(scaleColour ? color.g * f : color.g);
    v.b = channel(scaleColour ? color.b * f : color.b);
    v.a = channel(color.a * f);
    v.premultiply = alphaBlend ? 255 : 0;
    useState(whiteTexture(v.u, v.v), alphaBlend ? PREMULTIPLIED_BLEND : mBlend);
    const Vec2 p0 = toPixels(vertices[0]);
    Vec2 previous = toPixels(vertices[1]);
    for (int i = 2; i < count; ++i) {
        const Vec2 p = toPixels(vertices[i]);
        for (const Vec2& corner : {p0, previous, p}) {
            v.x = corner.x;
            v.y = corner.y;
            mVertices.push_back(v);
        }
        previous = p;
    }
    mBatches.back().count = static_cast<GLsizei>(mVertices.size()) - mBatches.back().first;
}

std::shared_ptr<Texture> GlesRenderer::createTexture(const Image& image, const std::string& name) {
    if (image.empty()) return nullptr;
    return std::make_shared<GlesTexture>(image, name, mContext);
}

std::shared_ptr<Texture> GlesRenderer::createPictureTexture(Image image, const std::string& name,
                                                            std::function<Image()> reload) {
    if (image.empty()) return nullptr;
    return std::make_shared<GlesTexture>(std::move(image), name, mContext, std::move(reload));
}

void GlesRenderer::drawTexturedQuad(const Texture& texture, const Vec2 corners[4], const TextureRegion& region,
                                    const Color4B& color) {
    const auto* glesTexture = dynamic_cast<const GlesTexture*>(&texture);
    if (glesTexture == nullptr || !glesTexture->belongsTo(mContext)) return;
    Vertex v{};
    v.r = color.r;
    v.g = color.g;
    v.b = color.b;
    v.a = static_cast<GLubyte>(std::lround(color.a * std::clamp(getOpacityFactor(), 0.0f, 1.0f)));
    useState(glesTexture->glName(*mContext), glesTexture->opaque() && v.a == 255 ? REPLACE : PREMULTIPLIED_BLEND);
    v.premultiply = 255;
    const TextureRegion r = glesTexture->glRegion(region);
    const float uv[4][2] = {{r.u0, r.v1}, {r.u1, r.v1}, {r.u1, r.v0}, {r.u0, r.v0}};
    for (int i : {0, 1, 2, 0, 2, 3}) {
        const Vec2 p = toPixels(corners[i]);
        v.x = p.x;
        v.y = p.y;
        v.u = uv[i][0];
        v.v = uv[i][1];
        mVertices.push_back(v);
    }
    mBatches.back().count = static_cast<GLsizei>(mVertices.size()) - mBatches.back().first;
}

void GlesRenderer::beginFrame(const Color4B& clearColor) {
    flush();
    mScaleX = mDesignSize.width > 0 ? static_cast<float>(mPicture.width) / mDesignSize.width : 1.0f;
    mScaleY = mDesignSize.height > 0 ? static_cast<float>(mPicture.height) / mDesignSize.height : 1.0f;
    mStack.clear();
    mCurrent = Mat4::identity();
    mDrawCalls = 0;
    glViewport(0, 0, mOutputWidth, mOutputHeight);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(clearColor.r / 255.0f, clearColor.g / 255.0f, clearColor.b / 255.0f, clearColor.a / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

void GlesRenderer::endFrame() {
    flush();
    // A window's swap hands each frame to the driver and waits for an earlier one. Frames drawn
    // offscreen (into a framebuffer object) have neither: Mesa's software driver gathers the
    // commands of every frame in one batch that only grows (a headless run took 1.2 GB after 4 s
    // of waiting), and handed over without waiting, batches pile up faster than its threads draw
    // them. Waiting for the frames once a second of them bounds both; the driver drops what a
    // later opaque frame covers, so this costs about one frame's drawing a second, where waiting
    // each frame would draw each.
    if (++mFramesSinceFinish >= FRAMES_PER_FINISH) {
        mFramesSinceFinish = 0;
        GLint framebuffer = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
        if (framebuffer != 0) glFinish();
    }
    mDrawCallsLastFrame = mDrawCalls;
}

void GlesRenderer::flush() {
    if (mVertices.empty()) {
        mBatches.clear();
        mContext->deleteReleased();
        return;
    }
    // GL counts the viewport's rows from the bottom.
    glViewport(mPicture.x, mOutputHeight - mPicture.y - mPicture.height, mPicture.width, mPicture.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glUseProgram(mProgram);
    glUniform2f(mScaleUniform, mPicture.width > 0 ? 2.0f / static_cast<float>(mPicture.width) : 0.0f,
                mPicture.height > 0 ? -2.0f / static_cast<float>(mPicture.height) : 0.0f);
    glUniform1i(mTextureUniform, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindBuffer(GL_ARRAY_BUFFER, mBuffer);
    const auto bytes = static_cast<GLsizeiptr>(mVertices.size() * sizeof(Vertex));
    if (bytes > mBufferBytes) {
        mBufferBytes = std::max<GLsizeiptr>(bytes, mBufferBytes * 2);
        glBufferData(GL_ARRAY_BUFFER, mBufferBytes, nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, mVertices.data());
    auto attrib = [](GLint location, GLint size, GLenum type, GLboolean normalized, size_t offset) {
        if (location < 0) return;
        constexpr auto stride = static_cast<GLsizei>(sizeof(Vertex));
        glEnableVertexAttribArray(static_cast<GLuint>(location));
        glVertexAttribPointer(static_cast<GLuint>(location), size, type, normalized, stride,
                              reinterpret_cast<const void*>(offset));
    };
    attrib(mPositionAttrib, 2, GL_FLOAT, GL_FALSE, offsetof(Vertex, x));
    attrib(mTexCoordAttrib, 2, GL_FLOAT, GL_FALSE, offsetof(Vertex, u));
    attrib(mColorAttrib, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(Vertex, r));
    attrib(mPremultiplyAttrib, 1, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(Vertex, premultiply));

    GLuint boundTexture = 0;
    BlendFunc boundBlend{BlendFactor::Zero, BlendFactor::Zero};
    for (const Batch& batch : mBatches) {
        if (batch.count == 0) continue;
        if (batch.texture != boundTexture) {
            glBindTexture(GL_TEXTURE_2D, batch.texture);
            boundTexture = batch.texture;
        }
        if (!(batch.blend == boundBlend)) {
            if (batch.blend == REPLACE) {
                glDisable(GL_BLEND);
            } else {
                glEnable(GL_BLEND);
                glBlendFunc(toGl(batch.blend.src), toGl(batch.blend.dst));
            }
            boundBlend = batch.blend;
        }
        glDrawArrays(GL_TRIANGLES, batch.first, batch.count);
        ++mDrawCalls;
    }
    mVertices.clear();
    mBatches.clear();
    mContext->deleteReleased();
}

Image GlesRenderer::readPixels() const {
    // Reading is not drawing: the queued draws belong to the frame, so they run first.
    const_cast<GlesRenderer*>(this)->flush();
    Image image(mOutputWidth, mOutputHeight);
    if (image.empty()) return {};
    while (glGetError() != GL_NO_ERROR) {
    }
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, mOutputWidth, mOutputHeight, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    if (glGetError() != GL_NO_ERROR) return {};
    // GL's rows run from the bottom.
    const size_t row = static_cast<size_t>(mOutputWidth) * 4;
    std::vector<uint8_t> swap(row);
    for (int y = 0; y < mOutputHeight / 2; ++y) {
        uint8_t* top = image.pixel(0, y);
        uint8_t* bottom = image.pixel(0, mOutputHeight - 1 - y);
        std::copy(top, top + row, swap.begin());
        std::copy(bottom, bottom + row, top);
        std::copy(swap.begin(), swap.end(), bottom);
    }
    return image;
}

}  // namespace engine
