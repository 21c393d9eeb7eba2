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
    // The best sans-serif face that fontconfig says covers a language ("ko", "ja", ...); empty
    // path when no installed face does.
    static FontFile forLanguage(const std::string& language);
    // Faces for the characters the named font lacks, best first: the face of the language the
    // texts are in, then those of Korean and Japanese.
    static std::vector<FontFile> fallbacks(const std::string& language);
    // The characters of a text that none of the faces has (by fontconfig's charsets), in the
    // order they first appear; line breaks and other control characters are not drawn and count
    // as covered.
    static std::u32string uncovered(const std::u32string& text, const std::vector<FontFile>& faces);
};

}  // namespace engine
