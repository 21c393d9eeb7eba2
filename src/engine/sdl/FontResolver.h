#pragma once

#include <string>
#include <vector>

namespace engine {

// Finds installed font files through fontconfig.
class FontResolver {
public:
    struct FontFile {
        std::string path;
        int index = 0;  // the face inside a collection file
        bool operator==(const FontFile& o) const { return path == o.path && index == o.index; }
    };

    // The installed font that best matches a family name; fontconfig answers an unknown name (such
    // as "DroidSans" on a machine without it) with the default sans font. Empty path when
    // fontconfig has no font at all.
    static FontFile resolve(const std::string& family);
    // Fonts that cover Korean and Japanese, for glyphs the chosen font lacks, best first.
    static std::vector<FontFile> cjkFallbacks();
};

}  // namespace engine
