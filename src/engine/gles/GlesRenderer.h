#pragma once

#include <GLES2/gl2.h>

#include <memory>
#include <vector>

#include "engine/Renderer.h"

namespace engine {

class GlesContextState;

// Draws with OpenGL ES 2 (or WebGL 1) into the framebuffer bound when a frame is drawn, mapping
// design units onto the output pixels with x and y scaled independently and y turned downwards.
//
// Everything a frame draws goes into one vertex array, uploaded into one buffer at the end of the
// frame and drawn in as few calls as the changes of texture and blend function allow. Polygons and
// textured quads share one program: a polygon samples a white texel, so runs of polygons and
// sprites of one picture are one call. Colours are not multiplied by alpha, in textures and in the
// calls; the blending gives the pictures the SDL renderer drew before.
//
// Construct it while a GL ES 2 context is current; every call must be made with that context
// current. Textures keep their pixels: after a lost context, recreateGlObjects() in the new one.
class GlesRenderer : public Renderer {
public:
    explicit GlesRenderer(const Size& designSize);
    ~GlesRenderer() override;
    GlesRenderer(const GlesRenderer&) = delete;
    GlesRenderer& operator=(const GlesRenderer&) = delete;

    void pushMatrix() override;
    void popMatrix() override;
    void loadMatrix(const Mat4& m) override;
    void setBlendFunc(const BlendFunc& blend) override;
    void drawSolidPolygon(const Vec2* vertices, int count, const Color4F& color) override;
    std::shared_ptr<Texture> createTexture(const Image& image, const std::string& name) override;
    void drawTexturedQuad(const Texture& texture, const Vec2 corners[4], const TextureRegion& region,
                          const Color4B& color) override;
    void beginFrame(const Color4B& clearColor) override;
    void endFrame() override;

    // The drawable in pixels; the design space is stretched over it.
    void setOutputSize(int widthPx, int heightPx);
    Size getOutputSize() const { return {static_cast<float>(mOutputWidth), static_cast<float>(mOutputHeight)}; }
    // The design space to fit onto the output.
    void setDesignSize(const Size& designSize) { mDesignSize = designSize; }
    // After the context was lost: makes the program and the buffer again in the context now
    // current, and uploads every texture again from its pixels when it is next drawn. The names
    // of the old context are forgotten, not deleted.
    void recreateGlObjects();
    // The pixels of the frame drawn so far (queued draws run first), top row first, RGBA.
    Image readPixels() const;
    int drawCallsLastFrame() const { return mDrawCallsLastFrame; }

private:
    struct Vertex {
        GLfloat x, y;
        GLfloat u, v;
        GLubyte r, g, b, a;
        GLubyte premultiply;  // 255: the colour is multiplied by its alpha in the shader
        GLubyte padding[3];
    };
    // A run of vertices drawn in one call.
    struct Batch {
        GLuint texture;
        BlendFunc blend;
        GLsizei first;
        GLsizei count;
    };

    void createGlObjects();
    Vec2 toPixels(const Vec2& designPoint) const;
    // Starts a new batch when the texture or blend function differs from the last one.
    void useState(GLuint texture, const BlendFunc& blend);
    void flush();
    GLuint whiteTexture();

    std::shared_ptr<GlesContextState> mContext;
    Size mDesignSize;
    int mOutputWidth = 0;
    int mOutputHeight = 0;
    float mScaleX = 1.0f;
    float mScaleY = 1.0f;
    std::vector<Mat4> mStack;
    Mat4 mCurrent;
    BlendFunc mBlend;

    GLuint mProgram = 0;
    GLuint mBuffer = 0;
    GLuint mWhite = 0;
    GLint mScaleUniform = -1;
    GLint mTextureUniform = -1;
    GLint mPositionAttrib = -1;
    GLint mTexCoordAttrib = -1;
    GLint mColorAttrib = -1;
    GLint mPremultiplyAttrib = -1;
    GLsizeiptr mBufferBytes = 0;

    std::vector<Vertex> mVertices;
    std::vector<Batch> mBatches;
    int mDrawCalls = 0;
    int mDrawCallsLastFrame = 0;
};

}  // namespace engine
