#include "engine/sdl/FontResolver.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <map>

namespace engine {

namespace {
FontResolver::FontFile match(const std::string& pattern) {
    static std::map<std::string, FontResolver::FontFile> cache;
    auto it = cache.find(pattern);
    if (it != cache.end()) return it->second;
    FontResolver::FontFile found;
    if (FcInit()) {
        FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
        if (pat != nullptr) {
            FcConfigSubstitute(nullptr, pat, FcMatchPattern);
            FcDefaultSubstitute(pat);
            FcResult result = FcResultNoMatch;
            FcPattern* best = FcFontMatch(nullptr, pat, &result);
            if (best != nullptr) {
                FcChar8* file = nullptr;
                if (FcPatternGetString(best, FC_FILE, 0, &file) == FcResultMatch && file != nullptr) {
                    found.path = reinterpret_cast<const char*>(file);
                }
                int index = 0;
                if (FcPatternGetInteger(best, FC_INDEX, 0, &index) == FcResultMatch) found.index = index;
                FcPatternDestroy(best);
            }
            FcPatternDestroy(pat);
        }
    }
    cache.emplace(pattern, found);
    return found;
}
}  // namespace

FontResolver::FontFile FontResolver::resolve(const std::string& family) {
    // A name that fontconfig would read as a pattern with options is taken as a family only.
    std::string name;
    for (char c : family) {
        if (c == ':' || c == '-' || c == '\\' || c == ',') name += '\\';
        name += c;
    }
    return match(name.empty() ? "sans-serif" : name);
}

std::vector<FontResolver::FontFile> FontResolver::cjkFallbacks() {
    std::vector<FontFile> out;
    for (const char* pattern : {"sans-serif:lang=ko", "sans-serif:lang=ja", "Droid Sans Fallback"}) {
        FontFile f = match(pattern);
        if (!f.path.empty() && std::find(out.begin(), out.end(), f) == out.end()) out.push_back(f);
    }
    return out;
}

}  // namespace engine
