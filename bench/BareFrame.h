// The floor of a frame: the quads and polygons a scene draws, recorded once through a recording
// renderer (corners, regions, colours, texture sizes), drawn again by a minimal GLES2 program of
// this file on the current context: one vertex upload a frame, one draw call per quad from a
// texture of that quad's size, the polygons in one call, alpha blending. What is left is what any
// program pays to put that many quads on this GPU.
#pragma once

#include <GLES2/gl2.h>

#include <algorithm>
#include <vector>

#include "engine/RecordingRenderer.h"
#include "engine/Texture.h"

namespace bench {

// Records a frame with the texture size of every quad.
class QuadRecorder : public engine::RecordingRenderer {
public:
    struct Sized {
        engine::RecordingRenderer::Quad quad;
        int textureWidth;
        int textureHeight;
    };
    void drawTexturedQuad(const engine::Texture& texture, const engine::Vec2 corners[4],
                          const engine::TextureRegion& region, const engine::Color4B& color) override {
        engine::RecordingRenderer::drawTexturedQuad(texture, corners, region, color);
        sized.push_back({quads().back(), texture.width(), texture.height()});
    }
    std::vector<Sized> sized;
};

struct RecordedFrame {
    std::vector<QuadRecorder::Sized> quads;
    std::vector<engine::RecordingRenderer::Polygon> polygons;
};

class BareFrame {
public:
    // Design space of 480 x 800 units onto the whole of a drawable of widthPx x heightPx.
    BareFrame(const RecordedFrame& frame, int widthPx, int heightPx) : mWidth(widthPx), mHeight(heightPx) {
        mProgram = program(
            "attribute vec2 position; attribute vec2 uv; attribute vec4 colour; varying vec2 vUv; varying vec4 vColour;"
            "void main() { vUv = uv; vColour = colour; gl_Position = vec4(position, 0.0, 1.0); }",
            "precision mediump float; varying vec2 vUv; varying vec4 vColour; uniform sampler2D tex;"
            "void main() { gl_FragColor = texture2D(tex, vUv) * vColour; }");
        // A texture of each quad's size, half transparent; the polygons sample a white pixel.
        mQuads = static_cast<int>(frame.quads.size());
        mTextures.resize(frame.quads.size() + 1);
        glGenTextures(static_cast<GLsizei>(mTextures.size()), mTextures.data());
        for (size_t i = 0; i < mTextures.size(); ++i) {
            const bool white = i == frame.quads.size();
            const int w = white ? 1 : std::max(1, frame.quads[i].textureWidth);
            const int h = white ? 1 : std::max(1, frame.quads[i].textureHeight);
            std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 4, white ? 0xff : 0x80);
            glBindTexture(GL_TEXTURE_2D, mTextures[i]);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        }
        // Every vertex of the frame: x, y in clip space, u, v, r, g, b, a. Quads are two
        // triangles; polygons are fans cut into triangles.
        auto vertex = [this](const engine::Vec2& p, float u, float v, float r, float g, float b, float a) {
            mVertices.insert(mVertices.end(), {p.x / 240.0f - 1.0f, p.y / 400.0f - 1.0f, u, v, r, g, b, a});
        };
        for (const auto& sized : frame.quads) {
            const auto& q = sized.quad;
            const float uv[4][2] = {{q.region.u0, q.region.v1}, {q.region.u1, q.region.v1},
                                    {q.region.u1, q.region.v0}, {q.region.u0, q.region.v0}};
            for (int k : {0, 1, 2, 0, 2, 3}) {
                vertex(q.corners[k], uv[k][0], uv[k][1], q.color.r / 255.0f, q.color.g / 255.0f, q.color.b / 255.0f,
                       q.color.a / 255.0f);
            }
        }
        mPolygonStart = static_cast<GLint>(mVertices.size() / 8);
        for (const auto& polygon : frame.polygons) {
            for (size_t k = 1; k + 1 < polygon.vertices.size(); ++k) {
                for (size_t corner : {size_t{0}, k, k + 1}) {
                    vertex(polygon.transform.transformPoint(polygon.vertices[corner]), 0.5f, 0.5f, polygon.color.r,
                           polygon.color.g, polygon.color.b, polygon.color.a);
                }
            }
        }
        mPolygonCount = static_cast<GLsizei>(mVertices.size() / 8) - mPolygonStart;
        glGenBuffers(1, &mBuffer);
    }
    ~BareFrame() {
        glDeleteBuffers(1, &mBuffer);
        glDeleteTextures(static_cast<GLsizei>(mTextures.size()), mTextures.data());
        glDeleteProgram(mProgram);
    }
    BareFrame(const BareFrame&) = delete;
    BareFrame& operator=(const BareFrame&) = delete;

    // Clears and draws the frame; the caller waits for it (glFinish, or reading a pixel back).
    void draw() {
        glBindBuffer(GL_ARRAY_BUFFER, mBuffer);
        glViewport(0, 0, mWidth, mHeight);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(mProgram);
        for (GLuint attribute : {0u, 1u, 2u}) glEnableVertexAttribArray(attribute);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        // The vertices go up every frame, as a renderer that rebuilds its frame sends them.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mVertices.size() * sizeof(float)), mVertices.data(),
                     GL_STREAM_DRAW);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 8 * sizeof(float), nullptr);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<const void*>(2 * sizeof(float)));
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<const void*>(4 * sizeof(float)));
        for (int i = 0; i < mQuads; ++i) {
            glBindTexture(GL_TEXTURE_2D, mTextures[static_cast<size_t>(i)]);
            glDrawArrays(GL_TRIANGLES, i * 6, 6);
        }
        if (mPolygonCount > 0) {
            glBindTexture(GL_TEXTURE_2D, mTextures.back());
            glDrawArrays(GL_TRIANGLES, mPolygonStart, mPolygonCount);
        }
        for (GLuint attribute : {0u, 1u, 2u}) glDisableVertexAttribArray(attribute);
    }
    int drawCalls() const { return mQuads + (mPolygonCount > 0 ? 1 : 0); }

private:
    static GLuint compile(GLenum type, const char* source) {
        const GLuint shader = glCreateShader(type);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        return shader;
    }
    static GLuint program(const char* vertex, const char* fragment) {
        const GLuint p = glCreateProgram();
        const GLuint vs = compile(GL_VERTEX_SHADER, vertex);
        const GLuint fs = compile(GL_FRAGMENT_SHADER, fragment);
        glAttachShader(p, vs);
        glAttachShader(p, fs);
        glBindAttribLocation(p, 0, "position");
        glBindAttribLocation(p, 1, "uv");
        glBindAttribLocation(p, 2, "colour");
        glLinkProgram(p);
        glDeleteShader(vs);
        glDeleteShader(fs);
        return p;
    }

    int mWidth;
    int mHeight;
    GLuint mProgram = 0;
    GLuint mBuffer = 0;
    std::vector<GLuint> mTextures;
    std::vector<float> mVertices;
    int mQuads = 0;
    GLint mPolygonStart = 0;
    GLsizei mPolygonCount = 0;
};

}  // namespace bench
