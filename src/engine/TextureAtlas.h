#pragma once

#include <optional>
#include <vector>

#include "engine/AtlasPacker.h"
#include "engine/Image.h"
#include "engine/Texture.h"

namespace engine {

// Where pictures go when many of them share a few large textures (pages), so that a frame of
// sprites, labels and polygons binds one texture instead of one per picture. Each picture is kept
// with a border of one texel that repeats its edge, so that filtering at its edges reads what it
// would read clamped to the edge of a texture of its own. Pages are added as they fill; a picture
// larger than a page is not placed (its texture stands alone). No GL here: the renderer uploads.
class TextureAtlas {
public:
    // Texels of border around each picture.
    static constexpr int BORDER = 1;

    struct Placement {
        int page = 0;
        AtlasRect rect;  // the picture itself, inside its border
    };

    explicit TextureAtlas(int pageSize);

    int pageSize() const { return mPageSize; }
    int pageCount() const { return static_cast<int>(mPages.size()); }

    // A place for a picture of the size, on the first page with room (a new page when none has),
    // or none when the picture and its border are larger than a page.
    std::optional<Placement> place(int width, int height);
    // The place of a picture that is gone.
    void remove(const Placement& placement);

    // A region of a placed picture (fractions of its width and height) as fractions of its page.
    static TextureRegion pageRegion(int pageSize, const Placement& placement, const TextureRegion& region);
    // The picture with its border: what is uploaded at the placement's rect widened by BORDER.
    static Image withBorder(const Image& picture);

private:
    int mPageSize;
    std::vector<AtlasPacker> mPages;
};

}  // namespace engine
