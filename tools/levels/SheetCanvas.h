#pragma once

#include <cstdint>
#include <string>

#include "engine/Image.h"

// A picture in memory that the contact sheet is drawn on: filled rectangles, triangles and discs,
// pictures scaled, tinted and turned, and coverage masks (text), each blended over what is there
// (source alpha, destination one minus source alpha). Pixels are sampled at their centres with no
// smoothing; the arithmetic is plain IEEE float with no library function beyond the square root,
// so the same sheet comes out bit for bit on every processor.
class SheetCanvas {
public:
    struct Color {
        uint8_t r, g, b, a;
    };
    struct Point {
        float x, y;
    };

    SheetCanvas(int width, int height) : mImage(width, height) {}

    int width() const { return mImage.width; }
    int height() const { return mImage.height; }
    // The colour of one pixel (for tests of the drawing).
    Color at(int x, int y) const;

    void fillRect(float x, float y, float w, float h, Color color);
    void fillTriangle(Point a, Point b, Point c, Color color);
    void fillDisc(Point centre, float radius, Color color);
    // A picture centred on `centre`, `scale` pixels to a picture pixel, its colours multiplied by
    // `tint`, and turned so that its x axis points along the unit vector `direction` (y down).
    void drawPicture(const engine::Image& picture, Point centre, float scale, Color tint, Point direction);
    // A mask of `w` x `h` coverage bytes with its top left corner at pixel (x, y), in `color`.
    void drawMask(const uint8_t* coverage, int w, int h, int x, int y, Color color);

    // The picture as a PNG file's bytes.
    std::string png() const;

private:
    void blend(int x, int y, Color color);

    engine::Image mImage;
};
