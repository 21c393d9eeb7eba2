/*
 * Turns design-space shapes into SDL geometry. beginFrame works out the scale and resets the
 * matrices, draw calls pass their corners through toPixels, and endFrame flushes; present is a
 * separate step, which leaves room to read the pixels first. The current matrix, blend function
 * and scale are shared by the draw calls. Textures hold mAlive weakly, which ties their handles to
 * this renderer's lifetime.
 */
#include "engine/sdl/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/sdl/SdlTexture.h"

namespace engine {

namespace {
SDL_BlendFactor toSdl(BlendFactor f) {
    switch (f) {
        case BlendFactor::Zero: return SDL_BLENDFACTOR_ZERO;
        case BlendFactor::One: return SDL_BLENDFACTOR_ONE;
        case BlendFactor::SrcAlpha: return SDL_BLENDFACTOR_SRC_ALPHA;
        case BlendFactor::OneMinusSrcAlpha: return SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA;
        case BlendFactor::DstAlpha: return SDL_BLENDFACTOR_DST_ALPHA;
        case BlendFactor::OneMinusDstAlpha: return SDL_BLENDFACTOR_ONE_MINUS_DST_ALPHA;
    }
    return SDL_BLENDFACTOR_ONE;
}

Uint8 channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

// The integer inside mAlive is never read; only the pointer's lifetime and identity matter.
SdlRenderer::SdlRenderer(SDL_Renderer* renderer, const Size& designSize)
    : mRenderer(renderer), mAlive(std::make_shared<int>(0)), mDesignSize(designSize) {}

// The order matters. Textures released with the cache still find the token alive and destroy their
// handles. Dropping the token then makes textures held elsewhere leave theirs alone, because
// SDL_DestroyRenderer frees what remains.
SdlRenderer::~SdlRenderer() {
    clearPictureCache();
    mAlive.reset();
    if (mRenderer != nullptr) SDL_DestroyRenderer(mRenderer);
}

void SdlRenderer::pushMatrix() { mStack.push_back(mCurrent); }

void SdlRenderer::popMatrix() {
    // A pop without a matching push leaves the current matrix unchanged.
    if (mStack.empty()) return;
    mCurrent = mStack.back();
    mStack.pop_back();
}

void SdlRenderer::loadMatrix(const Mat4& m) { mCurrent = m; }

void SdlRenderer::setBlendFunc(const BlendFunc& blend) { mBlend = blend; }

Size SdlRenderer::getOutputSize() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(mRenderer, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

// The matrix is applied in design space, where y points up, and only then is y flipped and scaled.
// With a design height of 320 and both scales 2, a transformed point (10, 300) lands at (20, 40).
Vec2 SdlRenderer::toPixels(const Vec2& designPoint) const {
    const Vec2 p = mCurrent.transformPoint(designPoint);
    return {p.x * mScaleX, (mDesignSize.height - p.y) * mScaleY};
}

void SdlRenderer::applyBlend(const BlendFunc& blend) {
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    if (!(blend == kAlphaBlend) && mCustomBlendSupported) {
        const auto key = std::make_pair(static_cast<int>(blend.src), static_cast<int>(blend.dst));
        auto it = mBlendModes.find(key);
        // Each pair of factors is composed once and kept; colour and alpha use the same pair.
        if (it == mBlendModes.end()) {
            const SDL_BlendMode composed = SDL_ComposeCustomBlendMode(
                toSdl(blend.src), toSdl(blend.dst), SDL_BLENDOPERATION_ADD, toSdl(blend.src), toSdl(blend.dst),
                SDL_BLENDOPERATION_ADD);
            it = mBlendModes.emplace(key, static_cast<int>(composed)).first;
        }
        mode = static_cast<SDL_BlendMode>(it->second);
    }
    if (SDL_SetRenderDrawBlendMode(mRenderer, mode) != 0) {
        // The software renderer knows only SDL's own modes; plain alpha blending comes closest.
        mCustomBlendSupported = false;
        SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_BLEND);
    }
}

void SdlRenderer::drawSolidPolygon(const Vec2* vertices, int count, const Color4F& color) {
    if (vertices == nullptr || count < 3) return;
    // With a source factor of one the colour acts as if multiplied by its alpha, so a fading
    // scene scales all four channels; otherwise only the alpha.
    const float f = getOpacityFactor();
    // Example: at opacity 0.5, red 1.0 becomes 128 with a source factor of one, but stays 255
    // otherwise.
    const bool premultiplied = mBlend.src == BlendFactor::One;
    const SDL_Color c{channel(premultiplied ? color.r * f : color.r), channel(premultiplied ? color.g * f : color.g),
                      channel(premultiplied ? color.b * f : color.b), channel(color.a * f)};
    std::vector<SDL_Vertex> points(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const Vec2 p = toPixels(vertices[i]);
        points[static_cast<size_t>(i)] = SDL_Vertex{{p.x, p.y}, c, {0, 0}};
    }
    std::vector<int> indices;
    indices.reserve(static_cast<size_t>(count - 2) * 3);
    // Builds a triangle fan around vertex 0, so the polygon should be convex. Five vertices give
    // (0,1,2), (0,2,3) and (0,3,4), which are the (5 - 2) * 3 = 9 indices reserved above.
    for (int i = 1; i + 1 < count; ++i) {
        indices.push_back(0);
        indices.push_back(i);
        indices.push_back(i + 1);
    }
    applyBlend(mBlend);
    SDL_RenderGeometry(mRenderer, nullptr, points.data(), count, indices.data(), static_cast<int>(indices.size()));
}

std::shared_ptr<Texture> SdlRenderer::createTexture(const Image& image, const std::string& name) {
    if (image.empty()) return nullptr;
    SDL_Texture* texture =
        SDL_CreateTexture(mRenderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, image.width, image.height);
    if (texture == nullptr) return nullptr;
    SDL_UpdateTexture(texture, nullptr, image.rgba.data(), image.width * 4);
    // SDL_RenderGeometry takes the blend mode from the texture when there is one, so this setting,
    // not the renderer's draw mode, governs textured quads.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return std::make_shared<SdlTexture>(texture, image.width, image.height, name, mAlive);
}

void SdlRenderer::drawTexturedQuad(const Texture& texture, const Vec2 corners[4], const TextureRegion& region,
                                   const Color4B& color) {
    const auto* sdlTexture = dynamic_cast<const SdlTexture*>(&texture);
    // A handle is valid only with the renderer that made it. Textures of another kind, another
    // renderer or one already gone are skipped without drawing.
    if (sdlTexture == nullptr || !sdlTexture->belongsTo(mAlive)) return;
    const SDL_Color c{color.r, color.g, color.b,
                      static_cast<Uint8>(std::lround(color.a * std::clamp(getOpacityFactor(), 0.0f, 1.0f)))};
    // The first two corners take v1 and the last two v0, so callers must pass the corners in order
    // around the quad, starting with the u0, v1 corner. The indices split it along the diagonal
    // from corner 0 to corner 2.
    const SDL_FPoint uv[4] = {{region.u0, region.v1}, {region.u1, region.v1}, {region.u1, region.v0}, {region.u0, region.v0}};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = toPixels(corners[i]);
        v[i] = SDL_Vertex{{p.x, p.y}, c, uv[i]};
    }
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(mRenderer, sdlTexture->handle(), v, 4, indices, 6);
}

void SdlRenderer::beginFrame(const Color4B& clearColor) {
    const Size output = getOutputSize();
    // A changed output size reaches toPixels only through these scales, so this must run before
    // the frame's drawing. An output 960 wide over a design width of 480 gives 2; a design size of
    // zero falls back to 1.
    mScaleX = mDesignSize.width > 0 ? output.width / mDesignSize.width : 1.0f;
    mScaleY = mDesignSize.height > 0 ? output.height / mDesignSize.height : 1.0f;
    // Pushes left unmatched in the last frame must not leak into this one.
    mStack.clear();
    mCurrent = Mat4::identity();
    SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(mRenderer, clearColor.r, clearColor.g, clearColor.b, clearColor.a);
    SDL_RenderClear(mRenderer);
}

void SdlRenderer::endFrame() { SDL_RenderFlush(mRenderer); }

// Call this before present, since SDL does not keep the back buffer's contents after presenting. A
// failed read or an output without area gives an empty image.
Image SdlRenderer::readPixels() const {
    const Size output = getOutputSize();
    Image image(static_cast<int>(output.width), static_cast<int>(output.height));
    if (image.empty()) return {};
    if (SDL_RenderReadPixels(mRenderer, nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), image.width * 4) != 0) {
        return {};
    }
    return image;
}

void SdlRenderer::present() { SDL_RenderPresent(mRenderer); }

const char* SdlRenderer::backendName() const {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(mRenderer, &info) != 0) return "unknown";
    // info is a local copy, but name points to a string held by SDL, so it stays valid after the
    // return.
    return info.name;
}

}  // namespace engine
