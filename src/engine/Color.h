#pragma once

#include <cstdint>

namespace engine {

// A tint, each channel 0..255.
struct Color3B {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
    constexpr bool operator==(const Color3B& o) const = default;
};

// A colour with alpha, each channel 0..255.
struct Color4B {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
    uint8_t a = 255;
    constexpr bool operator==(const Color4B& o) const = default;
};

// A colour with alpha, each channel 0..1, as the drawing commands take it.
struct Color4F {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
    constexpr bool operator==(const Color4F& o) const = default;
};

}  // namespace engine
