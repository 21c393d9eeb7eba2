#pragma once

#include <GLES2/gl2.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/Renderer.h"

namespace engine {

class GlesContextState;
class GlesTexture;

// Draws with OpenGL ES 2 (or WebGL 1) into the framebuffer bound when a frame is drawn, mapping
// design units onto the output pixels with x and y scaled independently and y turned downwards.
//
// Everything a frame draws goes into one vertex array, uploaded into one buffer at the end of the
// frame and drawn in as few calls as the changes of texture and blend function allow. Textures
// share the pages of one atlas (a picture larger than a page has a texture of its own), and
// polygons and textured quads share one program: a polygon samples a white texel of the atlas, so
// that a frame of sprites, labels and polygons is a call or two. Colours are not multiplied by
// alpha, in textures and in the calls; the blending gives the pictures the SDL renderer drew
// before.
//
// Construct it while a GL ES 2 context is current; every call must be made with that context
// current. After a lost context, recreateGlObjects() in the new one: textures are uploaded again
// from their files or from the pixels they kept.
class GlesRenderer : public Renderer {
public:
    // Atlas pages are this many texels square, or as large as the context allows when smaller.
    static constexpr int ATLAS_PAGE_SIZE = 2048;
    explicit GlesRenderer(const Size& designSize, int atlasPageSize = ATLAS_PAGE_SIZE);
    ~GlesRenderer() override;
    GlesRenderer(const GlesRenderer&) = delete;
    GlesRenderer& operator=(const GlesRenderer&) = delete;

    void pushMatrix() override;
    void popMatrix() override;
    void loadMatrix(const Mat4& m) override;
    void setBlendFunc(const BlendFunc& blend) override;
    void drawSolidPolygon(const Vec2* vertices, int count, const Color4F& color) override;
    std::shared_ptr<Texture> createTexture(const Image& image, const std::string& name) override;
    std::shared_ptr<Texture> createPictureTexture(Image image, const std::string& name,
                                                  std::function<Image()> reload) override;
    void drawTexturedQuad(const Texture& texture, const Vec2 corners[4], const TextureRegion& region,
                          const Color4B& color) override;
    void beginFrame(const Color4B& clearColor) override;
    void endFrame() override;

    // The drawable in pixels; the design space is stretched over it.
    void setOutputSize(int widthPx, int heightPx);
    // Draws the design space into a part of the drawable only (pixels, origin at the top left),
    // as a window of another shape shows it between bars; the whole drawable is still cleared.
    // The next setOutputSize gives the picture the whole drawable again.
    void setPictureRect(int x, int y, int widthPx, int heightPx);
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
    int atlasPageCount();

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
    // The atlas page holding the white texel polygons sample, and the texel's place on it.
    GLuint whiteTexture(GLfloat& u, GLfloat& v);

    std::shared_ptr<GlesContextState> mContext;
    Size mDesignSize;
    int mOutputWidth = 0;
    int mOutputHeight = 0;
    struct PictureRect {
        int x = 0, y = 0, width = 0, height = 0;
    } mPicture;
    float mScaleX = 1.0f;
    float mScaleY = 1.0f;
    std::vector<Mat4> mStack;
    Mat4 mCurrent;
    BlendFunc mBlend;

    GLuint mProgram = 0;
    GLuint mBuffer = 0;
    std::shared_ptr<GlesTexture> mWhite;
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
    static constexpr int FRAMES_PER_FINISH = 30;
    int mFramesSinceFinish = 0;
};

}  // namespace engine
