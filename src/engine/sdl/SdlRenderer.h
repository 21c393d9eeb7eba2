#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/Renderer.h"

struct SDL_Renderer;

namespace engine {

// Draws through an SDL renderer (OpenGL where the platform offers it, SDL's software renderer
// otherwise), mapping design units onto the output pixels with x and y scaled independently and y
// turned downwards. It owns the SDL renderer.
class SdlRenderer : public Renderer {
public:
    SdlRenderer(SDL_Renderer* renderer, const Size& designSize);
    ~SdlRenderer() override;

    void pushMatrix() override;
    void popMatrix() override;
    void loadMatrix(const Mat4& m) override;
    void setBlendFunc(const BlendFunc& blend) override;
    void drawSolidPolygon(const Vec2* vertices, int count, const Color4F& color) override;
    std::shared_ptr<Texture> createTexture(const Image& image, const std::string& name) override;
    void drawTexturedQuad(const Texture& texture, const Vec2 corners[4], const TextureRegion& region,
                          const Color4B& color) override;
    void beginFrame(const Color4B& clearColor) override;
    // Hands the frame's batched commands to the driver, so that frames never pile up unshown.
    void endFrame() override;

    // The design space to fit onto the output (read again from the output size on every frame).
    void setDesignSize(const Size& designSize) { mDesignSize = designSize; }
    Size getOutputSize() const;
    // The pixels of the frame drawn so far, top row first.
    Image readPixels() const;
    void present();
    // "opengl", "software", ...
    const char* backendName() const;
    SDL_Renderer* handle() const { return mRenderer; }

private:
    Vec2 toPixels(const Vec2& designPoint) const;
    void applyBlend(const BlendFunc& blend);

    SDL_Renderer* mRenderer;
    std::shared_ptr<void> mAlive;  // textures check it before destroying themselves
    Size mDesignSize;
    float mScaleX = 1.0f;
    float mScaleY = 1.0f;
    std::vector<Mat4> mStack;
    Mat4 mCurrent;
    BlendFunc mBlend;
    std::map<std::pair<int, int>, int> mBlendModes;  // composed SDL blend modes by factors
    bool mCustomBlendSupported = true;
};

}  // namespace engine
