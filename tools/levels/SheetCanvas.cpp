/*
 * Draws shapes, pictures and text masks into an RGBA image in memory and encodes it as PNG bytes.
 * The shape and picture methods narrow the work to a clipped pixel box with span, test each pixel
 * centre in it and hand the hits to blend, while drawMask clips pixel by pixel. blend makes no
 * bounds check of its own, so its callers must clip first. Each call mixes over what earlier calls
 * left, so the order of drawing shows in the result.
 */
#include "SheetCanvas.h"

#include <algorithm>
#include <cmath>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

namespace {

// The pixels whose centres may lie in [low, high], clipped to [0, size).
void span(float low, float high, int size, int& first, int& last) {
    // Pixel p has its centre at p + 0.5, hence the shift by half. A range of 2.2 to 4.0 gives
    // floor(1.7) = 1 and ceil(3.5) = 4, which is wider than needed, so callers still test each
    // centre. A range lying a full pixel or more outside the image gives first > last, and the
    // loops do not run.
    first = std::max(0, static_cast<int>(std::floor(low - 0.5f)));
    last = std::min(size - 1, static_cast<int>(std::ceil(high - 0.5f)));
}

// The cross product of b - a and the point minus a: zero on the line through a and b, with
// opposite signs on its two sides.
float edge(SheetCanvas::Point a, SheetCanvas::Point b, float x, float y) {
    return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
}

uint8_t mixChannel(int source, int destination, int alpha) {
    // The two weights add up to 255, so the result stays within a byte; alpha 0 keeps the
    // destination and 255 replaces it. Adding 127 rounds to the nearest value: 50 over 0 at alpha
    // 100 is 5127 / 255 = 20, where plain division would give 19.
    return static_cast<uint8_t>((source * alpha + destination * (255 - alpha) + 127) / 255);
}

}  // namespace

SheetCanvas::Color SheetCanvas::at(int x, int y) const {
    const uint8_t* p = mImage.pixel(x, y);
    return {p[0], p[1], p[2], p[3]};
}

void SheetCanvas::blend(int x, int y, Color color) {
    uint8_t* p = mImage.pixel(x, y);
    p[0] = mixChannel(color.r, p[0], color.a);
    p[1] = mixChannel(color.g, p[1], color.a);
    p[2] = mixChannel(color.b, p[2], color.a);
    // Alpha is mixed towards 255 whatever the colour: alpha 128 gives 128 over an empty pixel and
    // 255 over an opaque one.
    p[3] = mixChannel(255, p[3], color.a);
}

void SheetCanvas::fillRect(float x, float y, float w, float h, Color color) {
    int x0, x1, y0, y1;
    span(x, x + w, mImage.width, x0, x1);
    span(y, y + h, mImage.height, y0, y1);
    for (int py = y0; py <= y1; ++py) {
        const float cy = py + 0.5f;
        // The near border is included and the far one is not, so where one rectangle ends at the
        // very value the next begins, a centre on that border is blended once, not twice.
        if (cy < y || cy >= y + h) continue;
        for (int px = x0; px <= x1; ++px) {
            const float cx = px + 0.5f;
            if (cx >= x && cx < x + w) blend(px, py, color);
        }
    }
}

void SheetCanvas::fillTriangle(Point a, Point b, Point c, Color color) {
    if (edge(a, b, c.x, c.y) < 0.0f) std::swap(b, c);  // one winding for the inside test
    int x0, x1, y0, y1;
    span(std::min({a.x, b.x, c.x}), std::max({a.x, b.x, c.x}), mImage.width, x0, x1);
    span(std::min({a.y, b.y, c.y}), std::max({a.y, b.y, c.y}), mImage.height, y0, y1);
    for (int py = y0; py <= y1; ++py) {
        const float cy = py + 0.5f;
        for (int px = x0; px <= x1; ++px) {
            const float cx = px + 0.5f;
            if (edge(a, b, cx, cy) >= 0.0f && edge(b, c, cx, cy) >= 0.0f && edge(c, a, cx, cy) >= 0.0f) {
                blend(px, py, color);
            }
        }
    }
}

void SheetCanvas::fillDisc(Point centre, float radius, Color color) {
    int x0, x1, y0, y1;
    span(centre.x - radius, centre.x + radius, mImage.width, x0, x1);
    span(centre.y - radius, centre.y + radius, mImage.height, y0, y1);
    for (int py = y0; py <= y1; ++py) {
        const float dy = py + 0.5f - centre.y;
        for (int px = x0; px <= x1; ++px) {
            const float dx = px + 0.5f - centre.x;
            if (dx * dx + dy * dy <= radius * radius) blend(px, py, color);
        }
    }
}

void SheetCanvas::drawPicture(const engine::Image& picture, Point centre, float scale, Color tint, Point direction) {
    // Written as a negation so that a NaN scale is refused too; the scale is a divisor below.
    if (picture.empty() || !(scale > 0.0f)) return;
    const float halfW = picture.width * 0.5f, halfH = picture.height * 0.5f;
    // The turned rectangle reaches at most its half diagonal from the centre.
    const float reach = std::sqrt(halfW * halfW + halfH * halfH) * scale;
    int x0, x1, y0, y1;
    span(centre.x - reach, centre.x + reach, mImage.width, x0, x1);
    span(centre.y - reach, centre.y + reach, mImage.height, y0, y1);
    for (int py = y0; py <= y1; ++py) {
        const float qy = py + 0.5f - centre.y;
        for (int px = x0; px <= x1; ++px) {
            const float qx = px + 0.5f - centre.x;
            // Back into the picture: along its x axis (the direction) and its y axis (the
            // direction turned a quarter clockwise on screen).
            const float u = (qx * direction.x + qy * direction.y) / scale + halfW;
            // With direction (0, 1) and scale 1, the pixel one below the centre gives u = halfW +
            // 1 and v = halfH, so the picture's x axis points down the screen. The direction is
            // not normalised here: a longer vector would shrink the picture.
            const float v = (qy * direction.x - qx * direction.y) / scale + halfH;
            // This must come before the casts, which cut towards zero: u = -0.5 would otherwise
            // read column 0.
            if (!(u >= 0.0f && v >= 0.0f && u < picture.width && v < picture.height)) continue;
            const uint8_t* s = picture.pixel(static_cast<int>(u), static_cast<int>(v));
            if (s[3] == 0) continue;
            blend(px, py, {static_cast<uint8_t>((s[0] * tint.r + 127) / 255), static_cast<uint8_t>((s[1] * tint.g + 127) / 255),
                           static_cast<uint8_t>((s[2] * tint.b + 127) / 255),
                           static_cast<uint8_t>((s[3] * tint.a + 127) / 255)});
        }
    }
}

void SheetCanvas::drawMask(const uint8_t* coverage, int w, int h, int x, int y, Color color) {
    for (int my = 0; my < h; ++my) {
        const int py = y + my;
        if (py < 0 || py >= mImage.height) continue;
        for (int mx = 0; mx < w; ++mx) {
            const int px = x + mx;
            // Mask rows are packed, w bytes each with no padding. Cells off the canvas are
            // skipped, so x and y may be negative.
            const int cover = coverage[my * w + mx];
            if (px < 0 || px >= mImage.width || cover == 0) continue;
            blend(px, py, {color.r, color.g, color.b, static_cast<uint8_t>((cover * color.a + 127) / 255)});
        }
    }
}

std::string SheetCanvas::png() const {
    std::string bytes;
    // The PNG writer takes a plain C callback, so the lambda captures nothing and reaches the
    // string through the context pointer.
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
    };
    if (stbi_write_png_to_func(append, &bytes, mImage.width, mImage.height, 4, mImage.rgba.data(), mImage.width * 4) == 0) {
        // An empty string is how the caller learns that encoding failed.
        bytes.clear();
    }
    return bytes;
}
