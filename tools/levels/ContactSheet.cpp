#include "ContactSheet.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "engine/sdl/PictureDecoder.h"
#include "level/LevelGrid.h"

namespace {

// The part of the 480 x 800 board a tile shows (design units, y up), and the band above it that
// holds the level's number.
constexpr float VIEW_LEFT = 10.0f;
constexpr float VIEW_RIGHT = 470.0f;
constexpr float VIEW_BOTTOM = 105.0f;
constexpr float VIEW_TOP = 705.0f;
constexpr float LABEL_BAND = 50.0f;
constexpr float GAP = 10.0f;

constexpr float LINE_WIDTH = 3.0f;
constexpr float DOT_RADIUS = 11.0f;
constexpr float MARK_SIZE = 10.0f;

struct Point {
    float x;
    float y;
};

SDL_Color rgba(float r, float g, float b, float a = 1.0f) {
    auto channel = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {channel(r), channel(g), channel(b), channel(a)};
}

SDL_Color rgb8(int r, int g, int b) { return {static_cast<Uint8>(r), static_cast<Uint8>(g), static_cast<Uint8>(b), 255}; }

// The colour of a line as the board draws it before any pass. Warp lines are blended onto the
// white board with the board's blend function (source one, destination one minus source alpha).
SDL_Color lineColor(const tLineData& line) {
    switch (line.type) {
        case LINE_DOUBLE: return rgba(1.0f, 0.4f, 0.6f);
        case LINE_DIRECTION: return rgba(0.0f, 1.0f, 0.4f);
        case LINE_OX: return rgba(0.6f, 0.6f, 0.6f);
        case LINE_WARP: return rgba(1.0f + 0.5f, 0.78f + 0.5f, 0.0f + 0.5f);
        default: return rgba(0.75f, 0.75f, 0.75f);
    }
}

SDL_Color dotColor(int type) {
    switch (type) {
        case DOT_NORMAL: return rgb8(46, 215, 210);
        case DOT_WARP: return rgb8(255, 200, 0);
        case DOT_TRIGGER_DIR: return rgb8(100, 255, 100);
        case DOT_TRIGGER_PATH: return rgb8(255, 0, 0);
        default: return rgb8(77, 77, 77);
    }
}

// The board's own pictures, tinted and turned as the board shows them; a picture that cannot be
// loaded is drawn as a plain shape instead.
struct Pictures {
    SDL_Texture* dot = nullptr;
    SDL_Texture* arrow = nullptr;
    SDL_Texture* pathO = nullptr;
    SDL_Texture* pathX = nullptr;

    explicit Pictures(SDL_Renderer* renderer) {
        for (const char* root : {VORDA_SOURCE_ASSETS_DIR, VORDA_INSTALLED_ASSETS_DIR}) {
            const std::string dir = std::string(root) + "/res/";
            if (dot == nullptr) dot = IMG_LoadTexture(renderer, (dir + "dot_normal.png").c_str());
            if (arrow == nullptr) arrow = IMG_LoadTexture(renderer, (dir + "arrow.png").c_str());
            if (pathO == nullptr) pathO = IMG_LoadTexture(renderer, (dir + "path-o.png").c_str());
            if (pathX == nullptr) pathX = IMG_LoadTexture(renderer, (dir + "path-x.png").c_str());
        }
    }
    ~Pictures() {
        for (SDL_Texture* t : {dot, arrow, pathO, pathX}) {
            if (t != nullptr) SDL_DestroyTexture(t);
        }
    }
    Pictures(const Pictures&) = delete;
    Pictures& operator=(const Pictures&) = delete;
};

// Draws a picture centred on a point at `scale` pixels a design unit, tinted and turned clockwise
// on screen by `degrees`.
void drawPicture(SDL_Renderer* renderer, SDL_Texture* picture, float x, float y, float scale, SDL_Color tint,
                 double degrees) {
    int w = 0, h = 0;
    SDL_QueryTexture(picture, nullptr, nullptr, &w, &h);
    SDL_SetTextureColorMod(picture, tint.r, tint.g, tint.b);
    const SDL_FRect where{x - w * scale / 2.0f, y - h * scale / 2.0f, w * scale, h * scale};
    SDL_RenderCopyExF(renderer, picture, nullptr, &where, degrees, nullptr, SDL_FLIP_NONE);
}

class Painter {
public:
    explicit Painter(SDL_Renderer* renderer) : mRenderer(renderer) {}

    void triangle(Point a, Point b, Point c, SDL_Color color) {
        const SDL_Vertex v[3] = {{{a.x, a.y}, color, {0, 0}}, {{b.x, b.y}, color, {0, 0}}, {{c.x, c.y}, color, {0, 0}}};
        SDL_RenderGeometry(mRenderer, nullptr, v, 3, nullptr, 0);
    }

    void segment(Point a, Point b, float width, SDL_Color color) {
        const float dx = b.x - a.x, dy = b.y - a.y;
        const float len = std::sqrt(dx * dx + dy * dy);
        if (len <= 0.0f) return;
        const float nx = -dy / len * width * 0.5f, ny = dx / len * width * 0.5f;
        const Point p1{a.x + nx, a.y + ny}, p2{b.x + nx, b.y + ny}, p3{b.x - nx, b.y - ny}, p4{a.x - nx, a.y - ny};
        triangle(p1, p2, p3, color);
        triangle(p1, p3, p4, color);
    }

    void disc(Point c, float radius, SDL_Color color) {
        constexpr int SEGMENTS = 28;
        for (int i = 0; i < SEGMENTS; ++i) {
            const float a0 = 2.0f * static_cast<float>(M_PI) * i / SEGMENTS;
            const float a1 = 2.0f * static_cast<float>(M_PI) * (i + 1) / SEGMENTS;
            triangle(c, {c.x + radius * std::cos(a0), c.y + radius * std::sin(a0)},
                     {c.x + radius * std::cos(a1), c.y + radius * std::sin(a1)}, color);
        }
    }

    void rect(float x, float y, float w, float h, SDL_Color color) {
        SDL_SetRenderDrawColor(mRenderer, color.r, color.g, color.b, color.a);
        const SDL_FRect r{x, y, w, h};
        SDL_RenderFillRectF(mRenderer, &r);
    }

private:
    SDL_Renderer* mRenderer;
};

std::string fontFile() {
    std::string file;
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (config == nullptr) return file;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans:bold"));
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
        FcChar8* path = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) file = reinterpret_cast<const char*>(path);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    // The sheet is drawn once; the configuration goes with the lookup.
    FcConfigDestroy(config);
    return file;
}

}  // namespace

bool ContactSheet::write(const std::vector<const LevelData*>& levels, int firstNumber, const std::string& path,
                         std::string& error) const {
    const float s = mScale;
    const int count = static_cast<int>(levels.size());
    const int columns = std::min(mColumns, std::max(count, 1));
    const int rows = (count + columns - 1) / columns;
    const float tileW = (VIEW_RIGHT - VIEW_LEFT) * s, tileH = (VIEW_TOP - VIEW_BOTTOM + LABEL_BAND) * s;
    const int width = static_cast<int>(std::ceil(columns * (tileW + GAP) + GAP));
    const int height = static_cast<int>(std::ceil(std::max(rows, 1) * (tileH + GAP) + GAP));

    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface);
    if (!surface) {
        error = std::string("cannot make a picture of that size: ") + SDL_GetError();
        return false;
    }
    std::unique_ptr<SDL_Renderer, decltype(&SDL_DestroyRenderer)> renderer(SDL_CreateSoftwareRenderer(surface.get()),
                                                                         SDL_DestroyRenderer);
    if (!renderer) {
        error = std::string("cannot draw: ") + SDL_GetError();
        return false;
    }
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        error = std::string("cannot start the font renderer: ") + TTF_GetError();
        return false;
    }
    const std::string fontPath = fontFile();
    std::unique_ptr<TTF_Font, decltype(&TTF_CloseFont)> font(
        fontPath.empty() ? nullptr : TTF_OpenFont(fontPath.c_str(), std::max(8, static_cast<int>(34 * s))), TTF_CloseFont);
    if (!font) {
        error = "no font for the level numbers (fontconfig found \"" + fontPath + "\")";
        return false;
    }

    SDL_Renderer* r = renderer.get();
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    Painter paint(r);
    const Pictures pictures(r);
    paint.rect(0, 0, static_cast<float>(width), static_cast<float>(height), rgb8(72, 76, 84));

    const float lineWidth = std::max(2.0f, LINE_WIDTH * s);
    const float dotRadius = std::max(3.0f, DOT_RADIUS * s);
    const float mark = std::max(4.0f, MARK_SIZE * s);
    for (int n = 0; n < count; ++n) {
        const LevelData& level = *levels[n];
        const float left = GAP + (n % columns) * (tileW + GAP), top = GAP + (n / columns) * (tileH + GAP);
        paint.rect(left, top, tileW, tileH, rgb8(255, 255, 255));
        auto at = [&](int pos) {
            const engine::Vec2 p = LevelGrid::cellPoint(pos);
            return Point{left + (p.x - VIEW_LEFT) * s, top + (LABEL_BAND + VIEW_TOP - p.y) * s};
        };

        const std::string number = std::to_string(firstNumber + n);
        if (SDL_Surface* text = TTF_RenderUTF8_Blended(font.get(), number.c_str(), rgb8(40, 40, 48))) {
            if (SDL_Texture* texture = SDL_CreateTextureFromSurface(r, text)) {
                const SDL_Rect where{static_cast<int>(left + 8 * s), static_cast<int>(top + 6 * s), text->w, text->h};
                SDL_RenderCopy(r, texture, nullptr, &where);
                SDL_DestroyTexture(texture);
            }
            SDL_FreeSurface(text);
        }

        // Lines first (warp lines under the others), then dots, then the marks, as the board's
        // drawing order puts them.
        for (int pass = 0; pass < 2; ++pass) {
            for (const tLineData* line : level.getLines()) {
                if ((line->type == LINE_WARP) != (pass == 0)) continue;
                const tDotData* a = level.findDotByIdx(line->dot1);
                const tDotData* b = level.findDotByIdx(line->dot2);
                if (a == nullptr || b == nullptr) continue;
                paint.segment(at(a->pos), at(b->pos), lineWidth, lineColor(*line));
            }
        }
        for (const auto& [pos, dot] : level.getDots()) {
            const Point p = at(pos);
            if (pictures.dot != nullptr) {
                drawPicture(r, pictures.dot, p.x, p.y, s, dotColor(dot->type), 0.0);
            } else {
                paint.disc(p, dotRadius + 1.0f, rgb8(90, 90, 90));
                paint.disc(p, dotRadius, dotColor(dot->type));
            }
        }
        for (const tLineData* line : level.getLines()) {
            const tDotData* a = level.findDotByIdx(line->dot1);
            const tDotData* b = level.findDotByIdx(line->dot2);
            if (a == nullptr || b == nullptr || a == b) continue;
            Point pa = at(a->pos), pb = at(b->pos);
            const Point m{pa.x + (pb.x - pa.x) / 3.0f, pa.y + (pb.y - pa.y) / 3.0f};
            const float len = std::hypot(pb.x - pa.x, pb.y - pa.y);
            float dx = (pb.x - pa.x) / len, dy = (pb.y - pa.y) / len;
            SDL_Color color{};
            bool arrow = false;
            // The angle of the line from its first dot, clockwise on screen as the picture turns.
            const double degrees = std::atan2(dy, dx) * 180.0 / M_PI;
            switch (line->type) {
                case LINE_NORMAL:
                case LINE_DOUBLE:
                    arrow = line->status != 0;
                    color = rgb8(0, 255, 255);
                    break;
                case LINE_WARP:
                    arrow = line->status != 0;
                    color = rgb8(255, 220, 0);
                    break;
                case LINE_DIRECTION:
                    arrow = true;
                    color = rgb8(100, 255, 100);
                    if (line->status != STATUS_FORWARD) {
                        dx = -dx;
                        dy = -dy;
                    }
                    break;
                case LINE_OX:
                    if (SDL_Texture* picture = line->status == STATUS_PATH_O ? pictures.pathO : pictures.pathX) {
                        drawPicture(r, picture, m.x, m.y, s, rgb8(255, 255, 255), degrees);
                    } else if (line->status == STATUS_PATH_O) {
                        paint.disc(m, mark * 0.8f, rgb8(20, 150, 60));
                        paint.disc(m, mark * 0.45f, rgb8(255, 255, 255));
                    } else {
                        const float k = mark * 0.6f;
                        paint.disc(m, mark * 0.85f, rgb8(255, 255, 255));
                        paint.segment({m.x - k, m.y - k}, {m.x + k, m.y + k}, lineWidth, rgb8(220, 30, 30));
                        paint.segment({m.x - k, m.y + k}, {m.x + k, m.y - k}, lineWidth, rgb8(220, 30, 30));
                    }
                    break;
                default:
                    break;
            }
            if (arrow && pictures.arrow != nullptr) {
                drawPicture(r, pictures.arrow, m.x, m.y, s, color, std::atan2(dy, dx) * 180.0 / M_PI);
            } else if (arrow) {
                const Point tip{m.x + dx * mark, m.y + dy * mark};
                const Point back{m.x - dx * mark * 0.6f, m.y - dy * mark * 0.6f};
                paint.triangle(tip, {back.x - dy * mark * 0.7f, back.y + dx * mark * 0.7f},
                               {back.x + dy * mark * 0.7f, back.y - dx * mark * 0.7f}, color);
            }
        }
    }
    SDL_RenderPresent(r);

    // Through AtomicFile: a failed write keeps the old sheet, and a device or a FIFO at the path is
    // refused rather than replaced.
    std::string why;
    if (engine::PictureDecoder::writePng(surface.get(), path, &why)) return true;
    error = why;
    return false;
}
