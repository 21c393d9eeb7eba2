/*
 * Measures and rasterises lines of text with SDL_ttf. A request's font size is rounded to whole
 * pixels, the face is looked up by name, and the text is split into runs, a run being consecutive
 * characters drawn by one face. Measuring adds up the run widths; rendering lays the runs side by
 * side on a common baseline. Faces live in one cache keyed by path, face index and size, which
 * owns them until the destructor, so the font pointers passed between the methods are borrowed and
 * must not be closed.
 */
#include "engine/sdl/TtfTextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/Locale.h"
#include "engine/Utf8.h"
#include "engine/sdl/FontResolver.h"

namespace engine {

namespace {
// Rounds to the nearest pixel but never below 1: 12.5 gives 13, and 0.3 rounds to 0 and is raised
// to 1.
int pixelSize(float fontSize) { return std::max(1, static_cast<int>(std::lround(fontSize))); }
}  // namespace

// SDL_ttf counts its users, so each renderer starts and stops it for itself.
TtfTextRenderer::TtfTextRenderer() { mReady = TTF_Init() == 0; }

TtfTextRenderer::~TtfTextRenderer() {
    // The faces have to be closed before TTF_Quit. Entries of files that failed to open are null
    // and are skipped.
    for (auto& [key, font] : mFonts) {
        if (font != nullptr) TTF_CloseFont(font);
    }
    if (mReady) TTF_Quit();
}

TTF_Font* TtfTextRenderer::open(const std::string& path, int index, int size) {
    if (!mReady || path.empty()) return nullptr;
    const auto key = std::make_tuple(path, index, size);
    auto it = mFonts.find(key);
    // A hit can be null: a file that failed to open is remembered as such and not tried again.
    if (it != mFonts.end()) return it->second;
    TTF_Font* font = TTF_OpenFontIndex(path.c_str(), size, index);
    mFonts.emplace(key, font);
    return font;
}

TTF_Font* TtfTextRenderer::primary(const std::string& fontName, int size) {
    const FontResolver::FontFile file = FontResolver::resolve(fontName);
    TTF_Font* font = open(file.path, file.index, size);
    if (font != nullptr) return font;
    // When the named face does not open, the first fallback that does takes its place as the main
    // face. The result is null only when none opens.
    auto others = fallbacks(size);
    return others.empty() ? nullptr : others.front();
}

std::vector<TTF_Font*> TtfTextRenderer::fallbacks(int size) {
    std::vector<TTF_Font*> out;
    // The resolver's order for the current language is kept, so callers that take the first match
    // get the preferred face. Files that do not open are left out.
    for (const auto& file : FontResolver::fallbacks(Locale::languageCode())) {
        if (TTF_Font* f = open(file.path, file.index, size)) out.push_back(f);
    }
    return out;
}

bool TtfTextRenderer::primaryHasGlyph(const std::string& fontName, float fontSize, char32_t codepoint) {
    TTF_Font* font = primary(fontName, pixelSize(fontSize));
    return font != nullptr && TTF_GlyphIsProvided32(font, codepoint) != 0;
}

std::u32string TtfTextRenderer::missingGlyphs(const std::string& fontName, float fontSize, const std::string& text) {
    const int size = pixelSize(fontSize);
    TTF_Font* main = primary(fontName, size);
    const auto others = fallbacks(size);
    std::u32string missing;
    for (char32_t cp : Utf8::decode(text)) {
        // Searching the result itself keeps it free of duplicates, at a cost that grows with the
        // number of missing characters.
        if (cp < 0x20 || cp == 0x7f || missing.find(cp) != std::u32string::npos) continue;
        const bool drawn = (main != nullptr && TTF_GlyphIsProvided32(main, cp) != 0) ||
                           std::any_of(others.begin(), others.end(),
                                       [cp](TTF_Font* f) { return TTF_GlyphIsProvided32(f, cp) != 0; });
        if (!drawn) missing += cp;
    }
    return missing;
}

std::vector<TtfTextRenderer::Run> TtfTextRenderer::splitRuns(const std::string& fontName, int size,
                                                             const std::string& text) {
    std::vector<Run> runs;
    TTF_Font* main = primary(fontName, size);
    // Without a face there are no runs, which callers see as width 0 or an empty image.
    if (main == nullptr) return runs;
    // The fallback faces are opened only for a text that needs them: a CJK face takes about a
    // megabyte a size, and most texts of a Latin language never need one.
    std::vector<TTF_Font*> others;
    bool othersOpened = false;
    for (char32_t cp : Utf8::decode(text)) {
        // A character that no face provides stays with the main face instead of being dropped from
        // the text.
        TTF_Font* font = main;
        if (TTF_GlyphIsProvided32(main, cp) == 0) {
            if (!othersOpened) {
                others = fallbacks(size);
                othersOpened = true;
            }
            for (TTF_Font* f : others) {
                if (TTF_GlyphIsProvided32(f, cp) != 0) {
                    font = f;
                    break;
                }
            }
        }
        // A new run starts only where the face changes. Two Latin letters, a Hangul syllable the
        // main face lacks and one more Latin letter give three runs, of 2, 1 and 1 characters.
        if (runs.empty() || runs.back().font != font) runs.push_back({font, {}});
        runs.back().text += Utf8::encode(cp);
    }
    return runs;
}

float TtfTextRenderer::measureWidth(const std::string& fontName, float fontSize, const std::string& text) {
    int total = 0;
    for (const Run& run : splitRuns(fontName, pixelSize(fontSize), text)) {
        int w = 0, h = 0;
        // A run that SDL_ttf cannot measure adds nothing to the width.
        if (TTF_SizeUTF8(run.font, run.text.c_str(), &w, &h) == 0) total += w;
    }
    return static_cast<float>(total);
}

float TtfTextRenderer::lineHeight(const std::string& fontName, float fontSize) {
    TTF_Font* font = primary(fontName, pixelSize(fontSize));
    // With no face at all the height is estimated from the unrounded size: 20 gives 25.
    return font != nullptr ? static_cast<float>(TTF_FontLineSkip(font)) : fontSize * 1.25f;
}

Image TtfTextRenderer::renderLine(const std::string& fontName, float fontSize, const std::string& text) {
    const int size = pixelSize(fontSize);
    const auto runs = splitRuns(fontName, size, text);
    TTF_Font* main = primary(fontName, size);
    if (runs.empty() || main == nullptr) return {};
    const int width = static_cast<int>(std::ceil(measureWidth(fontName, fontSize, text)));
    const int height = TTF_FontLineSkip(main);
    if (width <= 0 || height <= 0) return {};
    Image image(width, height);
    const int baseline = TTF_FontAscent(main);
    int x = 0;
    for (const Run& run : runs) {
        int runWidth = 0, runHeight = 0;
        TTF_SizeUTF8(run.font, run.text.c_str(), &runWidth, &runHeight);
        // Drawn in white, so the shape of the glyphs is carried by the alpha channel alone.
        SDL_Surface* rendered = TTF_RenderUTF8_Blended(run.font, run.text.c_str(), SDL_Color{255, 255, 255, 255});
        if (rendered != nullptr) {
            // RGBA32 fixes the byte order as red, green, blue, alpha on any machine, so byte 3
            // below is the alpha.
            SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(rendered);
            if (rgba != nullptr) {
                // A face with a taller ascent than the main one starts above the image: ascents of
                // 20 and 24 give a top of -4, and the check on ty cuts off its first four rows.
                const int top = baseline - TTF_FontAscent(run.font);  // same baseline for every run
                SDL_LockSurface(rgba);
                for (int sy = 0; sy < rgba->h; ++sy) {
                    const int ty = top + sy;
                    if (ty < 0 || ty >= height) continue;
                    const auto* row = static_cast<const uint8_t*>(rgba->pixels) + sy * rgba->pitch;
                    for (int sx = 0; sx < rgba->w; ++sx) {
                        const int tx = x + sx;
                        if (tx < 0 || tx >= width) continue;
                        const uint8_t* src = row + sx * 4;
                        uint8_t* dst = image.pixel(tx, ty);
                        // Where runs overlap, the more opaque pixel wins, so the transparent
                        // margin of one run does not erase the glyph edge of its neighbour.
                        if (src[3] > dst[3]) std::memcpy(dst, src, 4);
                    }
                }
                SDL_UnlockSurface(rgba);
                SDL_FreeSurface(rgba);
            }
        }
        // Advances even when the run could not be rendered, so the runs after it keep their
        // measured places.
        x += runWidth;
    }
    return image;
}

}  // namespace engine
