#pragma once

#include <string>

namespace engine {

// The part of a texture to draw, as fractions of its width and height; v counts from the top row.
struct TextureRegion {
    float u0 = 0.0f;
    float v0 = 0.0f;
    float u1 = 1.0f;
    float v1 = 1.0f;
};

// A picture ready for drawing, made by a renderer. The base keeps only its size and a name (the
// picture's file, or a label's text) for recordings and messages; backends derive from it.
class Texture {
public:
    Texture(int width, int height, std::string name)
        : mWidth(width), mHeight(height), mName(std::move(name)) {}
    virtual ~Texture() = default;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return mWidth; }
    int height() const { return mHeight; }
    const std::string& name() const { return mName; }

private:
    int mWidth;
    int mHeight;
    std::string mName;
};

}  // namespace engine
