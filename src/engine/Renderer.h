#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/Color.h"
#include "engine/Image.h"
#include "engine/Mat4.h"
#include "engine/Texture.h"
#include "engine/Vec2.h"

namespace engine {

// Blend factors of a drawing command.
enum class BlendFactor { Zero, One, SrcAlpha, OneMinusSrcAlpha, DstAlpha, OneMinusDstAlpha };

struct BlendFunc {
    BlendFactor src = BlendFactor::One;
    BlendFactor dst = BlendFactor::OneMinusSrcAlpha;
    constexpr bool operator==(const BlendFunc& o) const = default;
};

// The usual blending of colours that are not multiplied by their alpha.
constexpr BlendFunc ALPHA_BLEND{BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha};

// The drawing of a frame, in design units: a model-view matrix stack, a blend function, filled
// polygons (what custom drawing commands use inside the renderer's pass), and textured quads (what
// sprites and labels use). Every vertex is transformed by the current model-view matrix.
class Renderer {
public:
    virtual ~Renderer() = default;

    virtual void pushMatrix() = 0;
    virtual void popMatrix() = 0;
    virtual void loadMatrix(const Mat4& m) = 0;
    virtual void setBlendFunc(const BlendFunc& blend) = 0;
    // Fills a convex polygon with the current blend function.
    virtual void drawSolidPolygon(const Vec2* vertices, int count, const Color4F& color) = 0;

    // Makes a texture of the pixels. The base keeps only the size (for renderers that draw nothing).
    virtual std::shared_ptr<Texture> createTexture(const Image& image, const std::string& name);
    // The same for the pixels of a picture file, which `reload` decodes again when a renderer
    // needs them once more (after a lost context), so that the renderer need not keep them.
    virtual std::shared_ptr<Texture> createPictureTexture(Image image, const std::string& name,
                                                          std::function<Image()> reload);
    // Draws a region of a texture onto a quadrilateral whose corners run bottom-left, bottom-right,
    // top-right, top-left, tinted by `color` (alpha multiplied), with the usual alpha blending.
    virtual void drawTexturedQuad(const Texture& texture, const Vec2 corners[4],
                                  const TextureRegion& region, const Color4B& color);
    // A frame begins (cleared to the colour) and ends. The base does nothing.
    virtual void beginFrame(const Color4B& clearColor);
    virtual void endFrame();

    // A factor on the alpha of everything drawn, used while a scene fades in (1 otherwise).
    void setOpacityFactor(float factor) { mOpacityFactor = factor; }
    float getOpacityFactor() const { return mOpacityFactor; }

    // The texture of a picture file found through the file utilities, decoded once and kept for
    // later calls; null when the file is missing or cannot be decoded.
    std::shared_ptr<Texture> loadPicture(const std::string& name);
    void clearPictureCache() { mPictures.clear(); }

    // The renderer of the pass in progress (or the one installed for tests); never null once a
    // renderer is installed. Without one, drawing goes nowhere.
    static Renderer& current();
    static void install(std::unique_ptr<Renderer> renderer);

private:
    float mOpacityFactor = 1.0f;
    std::map<std::string, std::shared_ptr<Texture>> mPictures;
};

}  // namespace engine
