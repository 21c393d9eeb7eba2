/*
 * Hands out cells on equal square pages and converts between picture, cell and page coordinates.
 * The packers work with the whole cell, border included, while a Placement holds the inner
 * picture, so placing steps inward by BORDER and removal widens again. The two static helpers
 * touch no page: one maps region fractions onto a page, the other builds the texels that fill a
 * cell.
 */
#include "engine/TextureAtlas.h"

#include <algorithm>

namespace engine {

TextureAtlas::TextureAtlas(int pageSize) : mPageSize(std::max(0, pageSize)) {}

std::optional<TextureAtlas::Placement> TextureAtlas::place(int width, int height) {
    const int w = width + 2 * BORDER;
    const int h = height + 2 * BORDER;
    if (width <= 0 || height <= 0 || w > mPageSize || h > mPageSize) return std::nullopt;
    // The loop has no other exit, so it relies on an empty page accepting a cell that passed the
    // size check above.
    for (size_t i = 0;; ++i) {
        if (i == mPages.size()) mPages.emplace_back(mPageSize, mPageSize);
        if (auto rect = mPages[i].allocate(w, h)) {
            return Placement{static_cast<int>(i), {rect->x + BORDER, rect->y + BORDER, width, height}};
        }
    }
}

void TextureAtlas::remove(const Placement& placement) {
    if (placement.page < 0 || placement.page >= pageCount()) return;
    const AtlasRect& r = placement.rect;
    // The packer must get back the cell it handed out: a 10x10 picture at (1, 1) releases {0, 0,
    // 12, 12}.
    mPages[static_cast<size_t>(placement.page)].release(
        {r.x - BORDER, r.y - BORDER, r.width + 2 * BORDER, r.height + 2 * BORDER});
}

TextureRegion TextureAtlas::pageRegion(int pageSize, const Placement& placement, const TextureRegion& region) {
    const auto size = static_cast<float>(pageSize);
    const AtlasRect& r = placement.rect;
    // On a page of 256, a picture at x 64 and 32 wide maps f = 0.5 to 80 / 256 = 0.3125.
    auto u = [&](float f) { return (static_cast<float>(r.x) + f * static_cast<float>(r.width)) / size; };
    auto v = [&](float f) { return (static_cast<float>(r.y) + f * static_cast<float>(r.height)) / size; };
    return {u(region.u0), v(region.v0), u(region.u1), v(region.v1)};
}

Image TextureAtlas::withBorder(const Image& picture) {
    if (picture.empty()) return {};
    Image out(picture.width + 2 * BORDER, picture.height + 2 * BORDER);
    for (int y = 0; y < out.height; ++y) {
        // Clamping repeats the edge rows: for a picture 4 high, output rows 0 to 5 read source
        // rows 0, 0, 1, 2, 3, 3.
        const int sy = std::clamp(y - BORDER, 0, picture.height - 1);
        for (int x = 0; x < out.width; ++x) {
            const int sx = std::clamp(x - BORDER, 0, picture.width - 1);
            const uint8_t* src = picture.pixel(sx, sy);
            std::copy(src, src + 4, out.pixel(x, y));
        }
    }
    return out;
}

}  // namespace engine
