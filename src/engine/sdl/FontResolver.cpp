/*
 * Asks fontconfig which installed file serves a family or a language, and which characters a set
 * of faces leaves out. Both lookups build a pattern, let fontconfig substitute and choose, and
 * copy out the path and face index. Their answers stay in static maps for the life of the process;
 * the maps have no lock, so calls must not overlap between threads. The fallbacks method chains
 * these lookups into a list, while uncovered works on the faces' charsets and caches nothing
 * itself.
 */
#include "engine/sdl/FontResolver.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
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
            // Both substitutions must come before the match: the first applies the configured
            // rules and aliases, the second fills in the properties still unset. The null config
            // means fontconfig's current one.
            FcConfigSubstitute(nullptr, pat, FcMatchPattern);
            FcDefaultSubstitute(pat);
            FcResult result = FcResultNoMatch;
            FcPattern* best = FcFontMatch(nullptr, pat, &result);
            if (best != nullptr) {
                FcChar8* file = nullptr;
                if (FcPatternGetString(best, FC_FILE, 0, &file) == FcResultMatch && file != nullptr) {
                    // The file string belongs to the matched pattern, so it is copied here, before
                    // FcPatternDestroy frees it.
                    found.path = reinterpret_cast<const char*>(file);
                }
                int index = 0;
                if (FcPatternGetInteger(best, FC_INDEX, 0, &index) == FcResultMatch) found.index = index;
                FcPatternDestroy(best);
            }
            FcPatternDestroy(pat);
        }
    }
    // Failures are stored too: after an empty answer, a font installed later is not seen until the
    // process restarts.
    cache.emplace(pattern, found);
    return found;
}
}  // namespace

FontResolver::FontFile FontResolver::resolve(const std::string& family) {
    // A name that fontconfig would read as a pattern with options is taken as a family only.
    std::string name;
    for (char c : family) {
        // A backslash makes the next character literal. "Foo-12" becomes "Foo\-12"; without it
        // fontconfig would read family Foo at size 12. Likewise a colon would start properties and
        // a comma a second family.
        if (c == ':' || c == '-' || c == '\\' || c == ',') name += '\\';
        name += c;
    }
    return match(name.empty() ? "sans-serif" : name);
}

FontResolver::FontFile FontResolver::forLanguage(const std::string& language) {
    static std::map<std::string, FontFile> cache;
    auto it = cache.find(language);
    if (it != cache.end()) return it->second;
    FontFile found;
    // fontconfig's own match takes the nearest font even when it lacks the language; of the
    // sorted list only a face whose language set has it counts.
    const bool plainCode = !language.empty() && language.size() <= 8 &&
                           std::all_of(language.begin(), language.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; });
    // Only codes of one to eight letters reach the pattern, so a code cannot bring in further
    // properties. Others, such as "zh-CN", get the empty answer, which is cached as well.
    if (plainCode && FcInit()) {
        const std::string pattern = "sans-serif:lang=" + language;
        FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
        if (pat != nullptr) {
            FcConfigSubstitute(nullptr, pat, FcMatchPattern);
            FcDefaultSubstitute(pat);
            FcResult result = FcResultNoMatch;
            // The list comes best match first, and the loop below stops at the first face that
            // gives a path. FcTrue trims faces that add no characters to those before them.
            FcFontSet* sorted = FcFontSort(nullptr, pat, FcTrue, nullptr, &result);
            const auto* lang = reinterpret_cast<const FcChar8*>(language.c_str());
            for (int i = 0; sorted != nullptr && i < sorted->nfont && found.path.empty(); ++i) {
                FcLangSet* langs = nullptr;
                FcChar8* file = nullptr;
                // Only FcLangEqual is accepted; a face that has the language just for another
                // territory is passed over.
                if (FcPatternGetLangSet(sorted->fonts[i], FC_LANG, 0, &langs) != FcResultMatch ||
                    FcLangSetHasLang(langs, lang) != FcLangEqual) {
                    continue;
                }
                if (FcPatternGetString(sorted->fonts[i], FC_FILE, 0, &file) != FcResultMatch || file == nullptr) continue;
                found.path = reinterpret_cast<const char*>(file);
                int index = 0;
                if (FcPatternGetInteger(sorted->fonts[i], FC_INDEX, 0, &index) == FcResultMatch) found.index = index;
            }
            if (sorted != nullptr) FcFontSetDestroy(sorted);
            FcPatternDestroy(pat);
        }
    }
    cache.emplace(language, found);
    return found;
}

std::vector<FontResolver::FontFile> FontResolver::fallbacks(const std::string& language) {
    std::vector<FontFile> out;
    auto add = [&out](const FontFile& f) {
        // Drops empty answers and repeats, comparing both path and index. For "ko" the first two
        // calls give the same face, which is listed once, in first place.
        if (!f.path.empty() && std::find(out.begin(), out.end(), f) == out.end()) out.push_back(f);
    };
    add(forLanguage(language));
    add(forLanguage("ko"));
    add(forLanguage("ja"));
    // This goes through match, not forLanguage, so without that font fontconfig's nearest
    // substitute may end the list instead.
    add(match("Droid Sans Fallback"));
    return out;
}

namespace {
// The charset of an installed face as fontconfig's cache holds it; reading the file is the way
// for a face the cache does not know, and takes far longer (a CJK face is some megabytes).
FcCharSet* charsetOf(const FontResolver::FontFile& face) {
    FcCharSet* found = nullptr;
    FcPattern* query = FcPatternCreate();
    FcPatternAddString(query, FC_FILE, reinterpret_cast<const FcChar8*>(face.path.c_str()));
    FcPatternAddInteger(query, FC_INDEX, face.index);
    FcObjectSet* objects = FcObjectSetBuild(FC_CHARSET, nullptr);
    FcFontSet* listed = FcFontList(nullptr, query, objects);
    FcCharSet* charset = nullptr;
    if (listed != nullptr && listed->nfont > 0 &&
        FcPatternGetCharSet(listed->fonts[0], FC_CHARSET, 0, &charset) == FcResultMatch && charset != nullptr) {
        // The charset inside the pattern goes away with the font set below; FcCharSetCopy takes a
        // reference of its own that outlives it.
        found = FcCharSetCopy(charset);
    }
    if (listed != nullptr) FcFontSetDestroy(listed);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(query);
    if (found != nullptr) return found;
    int count = 0;
    FcPattern* pattern = FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(face.path.c_str()), face.index, nullptr, &count);
    if (pattern == nullptr) return nullptr;
    if (FcPatternGetCharSet(pattern, FC_CHARSET, 0, &charset) == FcResultMatch && charset != nullptr) {
        found = FcCharSetCopy(charset);
    }
    FcPatternDestroy(pattern);
    return found;
}
}  // namespace

std::u32string FontResolver::uncovered(const std::u32string& text, const std::vector<FontFile>& faces) {
    std::vector<FcCharSet*> charsets;
    if (FcInit()) {
        for (const FontFile& face : faces) {
            // A face without a charset is left out and so covers nothing. If no face yields one,
            // or fontconfig does not start, every character that is not a control character is
            // reported.
            if (FcCharSet* charset = charsetOf(face)) charsets.push_back(charset);
        }
    }
    std::u32string missing;
    for (char32_t c : text) {
        if (c < 0x20 || c == 0x7f) continue;
        // Keeps each missing character once: if only "a" is covered, "xaxb" gives "xb".
        if (missing.find(c) != std::u32string::npos) continue;
        const bool covered = std::any_of(charsets.begin(), charsets.end(),
                                         [c](FcCharSet* set) { return FcCharSetHasChar(set, c) != 0; });
        if (!covered) missing += c;
    }
    // Gives back the references that charsetOf handed over, now that the last lookup is done.
    for (FcCharSet* set : charsets) FcCharSetDestroy(set);
    return missing;
}

}  // namespace engine
