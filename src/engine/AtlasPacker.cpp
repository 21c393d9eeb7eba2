#include "engine/AtlasPacker.h"

#include <algorithm>

namespace engine {

namespace {
// A shelf taller than this for the rectangle's height would waste too many of its rows: the
// rectangle opens a shelf of its own while the page has rows left.
bool fitsSnugly(int shelfHeight, int height) { return shelfHeight <= height + height / 2 + 2; }
}  // namespace

AtlasPacker::AtlasPacker(int width, int height) : mWidth(std::max(0, width)), mHeight(std::max(0, height)) {}

std::optional<int> AtlasPacker::take(Shelf& shelf, int width) {
    for (auto it = shelf.free.begin(); it != shelf.free.end(); ++it) {
        if (it->width < width) continue;
        const int x = it->x;
        it->x += width;
        it->width -= width;
        if (it->width == 0) shelf.free.erase(it);
        return x;
    }
    return std::nullopt;
}

std::optional<AtlasRect> AtlasPacker::allocate(int width, int height) {
    if (width <= 0 || height <= 0 || width > mWidth || height > mHeight) return std::nullopt;
    // The lowest shelf of a snug height with room; failing that a new shelf; failing that any
    // shelf high enough, so that a full page still takes what fits.
    Shelf* best = nullptr;
    for (Shelf& shelf : mShelves) {
        if (shelf.height < height || !fitsSnugly(shelf.height, height)) continue;
        if (best != nullptr && shelf.height >= best->height) continue;
        const bool room = std::any_of(shelf.free.begin(), shelf.free.end(), [width](const Span& s) { return s.width >= width; });
        if (room) best = &shelf;
    }
    if (best == nullptr && mTop + height <= mHeight) {
        mShelves.push_back(Shelf{mTop, height, {Span{0, mWidth}}});
        mTop += height;
        best = &mShelves.back();
    }
    if (best == nullptr) {
        for (Shelf& shelf : mShelves) {
            if (shelf.height < height) continue;
            if (best != nullptr && shelf.height >= best->height) continue;
            const bool room = std::any_of(shelf.free.begin(), shelf.free.end(), [width](const Span& s) { return s.width >= width; });
            if (room) best = &shelf;
        }
    }
    if (best == nullptr) return std::nullopt;
    const std::optional<int> x = take(*best, width);
    if (!x) return std::nullopt;
    ++mLive;
    return AtlasRect{*x, best->y, width, height};
}

void AtlasPacker::release(const AtlasRect& rect) {
    auto shelf = std::find_if(mShelves.begin(), mShelves.end(),
                              [&rect](const Shelf& s) { return s.y == rect.y && rect.height <= s.height; });
    if (shelf == mShelves.end() || rect.width <= 0) return;
    auto& free = shelf->free;
    auto next = std::lower_bound(free.begin(), free.end(), rect.x, [](const Span& s, int x) { return s.x < x; });
    // A span already free there (released twice) is left as it is.
    if (next != free.end() && next->x < rect.x + rect.width) return;
    if (next != free.begin() && std::prev(next)->x + std::prev(next)->width > rect.x) return;
    next = free.insert(next, Span{rect.x, rect.width});
    if (auto after = std::next(next); after != free.end() && after->x == next->x + next->width) {
        next->width += after->width;
        free.erase(after);
    }
    if (next != free.begin()) {
        auto before = std::prev(next);
        if (before->x + before->width == next->x) {
            before->width += next->width;
            free.erase(next);
        }
    }
    --mLive;
    // The top shelf, wholly free again, gives its rows back for shelves of any height.
    while (!mShelves.empty()) {
        const Shelf& top = mShelves.back();
        if (top.free.size() != 1 || top.free.front().width != mWidth || top.y + top.height != mTop) break;
        mTop = top.y;
        mShelves.pop_back();
    }
}

}  // namespace engine
