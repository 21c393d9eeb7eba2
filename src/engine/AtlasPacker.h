#pragma once

#include <optional>
#include <vector>

namespace engine {

// A rectangle of a texture atlas page, in texels, origin at the top left.
struct AtlasRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    constexpr bool operator==(const AtlasRect&) const = default;
};

// Places rectangles on one page of a fixed size, in shelves: rows of rectangles of about the same
// height, filled left to right. A released rectangle gives its span of the shelf back, so that
// a label whose text changes can take the place of its old texture; a shelf keeps its height once
// opened. Plain arithmetic, without GL, so that it is tested on its own.
class AtlasPacker {
public:
    AtlasPacker(int width, int height);

    // A free place of the size, or none when the page has no room for it.
    std::optional<AtlasRect> allocate(int width, int height);
    // Gives a rectangle that allocate() returned back to the page.
    void release(const AtlasRect& rect);

    int width() const { return mWidth; }
    int height() const { return mHeight; }
    // How many allocated rectangles have not been released.
    int liveCount() const { return mLive; }

private:
    struct Span {
        int x;
        int width;
    };
    struct Shelf {
        int y;
        int height;
        std::vector<Span> free;  // sorted by x, never touching each other
    };
    // The place of the size in the shelf's first free span wide enough, taken from that span.
    static std::optional<int> take(Shelf& shelf, int width);

    int mWidth;
    int mHeight;
    int mTop = 0;  // the rows below this one hold no shelf yet
    int mLive = 0;
    std::vector<Shelf> mShelves;
};

}  // namespace engine
