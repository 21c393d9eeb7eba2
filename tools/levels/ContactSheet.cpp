/*
 * Lays levels out in a grid of equal tiles, paints them on one canvas in memory and writes it as a
 * PNG. write() derives the picture's size from the level count and turns down an oversized picture
 * or a missing font before it makes the canvas. It then paints each tile from back to front:
 * number, lines, dots, marks. The helpers supply colours, thick segments, the board's pictures and
 * the digits. The file at the path is touched only after the whole picture has been encoded.
 */
#include "ContactSheet.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>

#include "SheetCanvas.h"
#include "engine/ImageDecoder.h"
#include "level/BoardStyle.h"
#include "level/LevelGrid.h"
#include "util/AtomicFile.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

namespace {

// The part of the 480 x 800 board a tile shows (design units, y up), and the band above it that
// holds the level's number.
constexpr float VIEW_LEFT = 10.0f;
// The view is 460 units wide and 600 high. With the 50 units of the label band a tile is 460 x 650
// units, which at scale 0.5 takes 230 x 325 pixels.
constexpr float VIEW_RIGHT = 470.0f;
constexpr float VIEW_BOTTOM = 105.0f;
constexpr float VIEW_TOP = 705.0f;
constexpr float LABEL_BAND = 50.0f;
// In pixels, unlike the values above: it is not multiplied by the scale.
constexpr float GAP = 10.0f;

// These three are multiplied by the scale in write() and held to at least 2, 3 and 4 pixels, so
// that they stay visible on a small sheet.
constexpr float LINE_WIDTH = 3.0f;
constexpr float DOT_RADIUS = 11.0f;
constexpr float MARK_SIZE = 10.0f;

using Color = SheetCanvas::Color;
using Point = SheetCanvas::Point;

Color rgba(float r, float g, float b, float a = 1.0f) {
    // Clamped first, because a value outside 0 to 255 would wrap in the cast to a byte: 1.2 would
    // become 306 and then 50.
    auto channel = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {channel(r), channel(g), channel(b), channel(a)};
}

Color rgb8(int r, int g, int b) { return {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b), 255}; }

// The colour of a line as the board draws it before any pass. Warp lines are blended onto the
// white board with the board's blend function (source one, destination one minus source alpha).
Color lineColor(const tLineData& line) {
    const engine::Color4F c = BoardStyle::lineColor(line);
    // The colour counts as already multiplied by its alpha, so the white behind it adds 1 - a to
    // each channel: red 0.3 with alpha 0.5 gives 0.8.
    return rgba(c.r + 1.0f - c.a, c.g + 1.0f - c.a, c.b + 1.0f - c.a);
}

Color tint(engine::Color3B c) { return rgb8(c.r, c.g, c.b); }

// Returns an empty string when the file cannot be opened, just as for an empty file, so the caller
// sees no separate error.
std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return in ? std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()) : std::string();
}

// The board's own pictures, tinted and turned as the board shows them; a picture that cannot be
// loaded is drawn as a plain shape instead.
struct Pictures {
    engine::Image dot;
    engine::Image arrow;
    engine::Image arrowTurn;
    engine::Image pathO;
    engine::Image pathX;
    // The symbols of the special dots, by dot type.
    std::map<int, engine::Image> dotMarks;

    Pictures() {
        // The directories are tried in order and each picture on its own, so one missing from the
        // first can still come from the second, and one already loaded is not read again.
        for (const char* root : {VORDA_SOURCE_ASSETS_DIR, VORDA_INSTALLED_ASSETS_DIR}) {
            const std::string dir = std::string(root) + "/res/";
            if (dot.empty()) dot = engine::ImageDecoder::decode(fileBytes(dir + "dot_normal.png"));
            if (arrow.empty()) arrow = engine::ImageDecoder::decode(fileBytes(dir + "arrow.png"));
            if (arrowTurn.empty()) arrowTurn = engine::ImageDecoder::decode(fileBytes(dir + "arrow_turn.png"));
            if (pathO.empty()) pathO = engine::ImageDecoder::decode(fileBytes(dir + "path-o.png"));
            if (pathX.empty()) pathX = engine::ImageDecoder::decode(fileBytes(dir + "path-x.png"));
            for (int type : {DOT_WARP, DOT_TRIGGER_DIR, DOT_TRIGGER_PATH}) {
                // operator[] adds an empty image for the type on first use, so a key in the map
                // does not mean that its picture was loaded.
                if (dotMarks[type].empty())
                    dotMarks[type] = engine::ImageDecoder::decode(fileBytes(dir + BoardStyle::dotMarkPicture(type) + ".png"));
            }
        }
    }
};

// Thick segments as two triangles.
void segment(SheetCanvas& canvas, Point a, Point b, float width, Color color) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float len = std::sqrt(dx * dx + dy * dy);
    // Two equal points have no direction, and the next step would divide by zero.
    if (len <= 0.0f) return;
    // The direction turned by 90 degrees and scaled to half the width leads from the centre line
    // to a long edge. From (0, 0) to (10, 0) with width 4 it is (0, 2), so the edges lie at y = 2
    // and y = -2.
    const float nx = -dy / len * width * 0.5f, ny = dx / len * width * 0.5f;
    const Point p1{a.x + nx, a.y + ny}, p2{b.x + nx, b.y + ny}, p3{b.x - nx, b.y - ny}, p4{a.x - nx, a.y - ny};
    canvas.fillTriangle(p1, p2, p3, color);
    canvas.fillTriangle(p1, p3, p4, color);
}

// The level numbers' font, DejaVu Sans Bold, where Debian's fonts-dejavu-core puts it (the game's
// dependencies install it).
constexpr const char* FONT_FILES[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/local/share/fonts/DejaVuSans-Bold.ttf",
};

// Loads the first usable font of FONT_FILES and draws single lines of text with it. Check ok()
// before calling draw(), which relies on a loaded font.
class NumberFont {
public:
    // A font of `pixels` pixels to the em; ok() is false when no font file could be read.
    explicit NumberFont(float pixels) {
        for (const char* file : FONT_FILES) {
            mBytes = fileBytes(file);
            if (!mBytes.empty() && stbtt_InitFont(&mFont, reinterpret_cast<const unsigned char*>(mBytes.data()), 0) != 0) {
                mOk = true;
                break;
            }
        }
        if (mOk) mScale = stbtt_ScaleForMappingEmToPixels(&mFont, pixels);
    }
    bool ok() const { return mOk; }

    // Draws the text (digits and other characters of one byte) with the top of its line at (x, y).
    void draw(SheetCanvas& canvas, const std::string& text, int x, int y, Color color) const {
        int ascent = 0, descent = 0, gap = 0;
        stbtt_GetFontVMetrics(&mFont, &ascent, &descent, &gap);
        // stb_truetype places glyphs from the baseline while the caller gives the top of the line,
        // so y moves down by the scaled ascent: 1900 font units at a scale of 0.01 are 19 pixels.
        const int baseline = y + static_cast<int>(std::lround(ascent * mScale));
        // Kept as a float so that the fractions of advances and kerning add up; only each glyph's
        // own position is rounded.
        float pen = static_cast<float>(x);
        for (size_t i = 0; i < text.size(); ++i) {
            const int glyph = stbtt_FindGlyphIndex(&mFont, static_cast<unsigned char>(text[i]));
            int advance = 0, bearing = 0;
            stbtt_GetGlyphHMetrics(&mFont, glyph, &advance, &bearing);
            int w = 0, h = 0, xoff = 0, yoff = 0;
            unsigned char* mask = stbtt_GetGlyphBitmap(&mFont, mScale, mScale, glyph, &w, &h, &xoff, &yoff);
            // A glyph without an outline, such as a space, has no mask but still moves the pen. A
            // mask that was returned must be given back to stb_truetype.
            if (mask != nullptr) {
                canvas.drawMask(mask, w, h, static_cast<int>(std::lround(pen)) + xoff, baseline + yoff, color);
                stbtt_FreeBitmap(mask, nullptr);
            }
            pen += advance * mScale;
            // Kerning is a correction between this character and the next, so the last character
            // has none.
            if (i + 1 < text.size()) {
                pen += stbtt_GetGlyphKernAdvance(&mFont, glyph, stbtt_FindGlyphIndex(&mFont, static_cast<unsigned char>(text[i + 1]))) * mScale;
            }
        }
    }

private:
    // mFont points into these bytes rather than holding a copy, so they must stay unchanged while
    // the font is in use, and a copied NumberFont would still refer to the original's bytes.
    std::string mBytes;
    stbtt_fontinfo mFont{};
    float mScale = 1.0f;
    bool mOk = false;
};

}  // namespace

// Each pointer in `levels` is dereferenced, so none may be null. An empty list still gives a
// picture: one tile's space of plain background.
bool ContactSheet::write(const std::vector<const LevelData*>& levels, int firstNumber, const std::string& path,
                         std::string& error) const {
    const float s = mScale;
    const int count = static_cast<int>(levels.size());
    // No wider than the levels need: 3 levels with 5 columns asked for get 3. The minimum of 1
    // keeps the division below defined when there are no levels.
    const int columns = std::min(mColumns, std::max(count, 1));
    // Rounds up so that a part-filled last row counts: 7 levels in 3 columns give (7 + 2) / 3 = 3
    // rows.
    const int rows = (count + columns - 1) / columns;
    const float tileW = (VIEW_RIGHT - VIEW_LEFT) * s, tileH = (VIEW_TOP - VIEW_BOTTOM + LABEL_BAND) * s;
    // One gap before each tile and one after the last: 4 columns at scale 0.5 take 4 * 240 + 10 =
    // 970 pixels.
    const int width = static_cast<int>(std::ceil(columns * (tileW + GAP) + GAP));
    const int height = static_cast<int>(std::ceil(std::max(rows, 1) * (tileH + GAP) + GAP));
    // Four bytes a pixel, and the PNG writer's row length an int.
    if (static_cast<long long>(width) * height > (1LL << 28) || static_cast<long long>(width) * 4 > (1LL << 30)) {
        error = "cannot make a picture of " + std::to_string(width) + " x " + std::to_string(height) + " pixels";
        return false;
    }
    // Cut to whole pixels with a floor of 8: scale 0.5 gives 17, while scale 0.2 would give 6 and
    // is raised to 8.
    const NumberFont font(static_cast<float>(std::max(8, static_cast<int>(34 * s))));
    if (!font.ok()) {
        error = std::string("no font for the level numbers (looked for ") + FONT_FILES[0] + ")";
        return false;
    }

    SheetCanvas canvas(width, height);
    const Pictures pictures;
    canvas.fillRect(0, 0, static_cast<float>(width), static_cast<float>(height), rgb8(72, 76, 84));

    const float lineWidth = std::max(2.0f, LINE_WIDTH * s);
    const float dotRadius = std::max(3.0f, DOT_RADIUS * s);
    const float mark = std::max(4.0f, MARK_SIZE * s);
    const Point unturned{1.0f, 0.0f};
    for (int n = 0; n < count; ++n) {
        const LevelData& level = *levels[n];
        // Tiles fill from left to right, then downwards: with 4 columns, n = 6 goes to column 2 of
        // row 1, both counted from 0.
        const float left = GAP + (n % columns) * (tileW + GAP), top = GAP + (n / columns) * (tileH + GAP);
        canvas.fillRect(left, top, tileW, tileH, rgb8(255, 255, 255));
        // Maps a board cell to canvas pixels. Board y grows upwards and canvas y downwards, so y
        // is subtracted: y = 705 lands just under the label band and y = 105 on the tile's lower
        // edge.
        auto at = [&](int pos) {
            const engine::Vec2 p = LevelGrid::cellPoint(pos);
            return Point{left + (p.x - VIEW_LEFT) * s, top + (LABEL_BAND + VIEW_TOP - p.y) * s};
        };

        font.draw(canvas, std::to_string(firstNumber + n), static_cast<int>(left + 8 * s), static_cast<int>(top + 6 * s),
                  rgb8(40, 40, 48));

        // Lines first (warp lines under the others), then dots, then the marks, as the board's
        // drawing order puts them.
        for (int pass = 0; pass < 2; ++pass) {
            for (const tLineData* line : level.getLines()) {
                // Pass 0 keeps only the warp lines and pass 1 only the others.
                if ((line->type == LINE_WARP) != (pass == 0)) continue;
                const tDotData* a = level.findDotByIdx(line->dot1);
                const tDotData* b = level.findDotByIdx(line->dot2);
                // A line that names a dot the level does not have is left out, here and among the
                // marks, and the rest of the level is still drawn.
                if (a == nullptr || b == nullptr) continue;
                const Point pa = at(a->pos), pb = at(b->pos);
                for (const BoardStyle::Stroke& piece : BoardStyle::strokes({pa.x, pa.y}, {pb.x, pb.y}, BoardStyle::pattern(*line),
                                                                          lineWidth, s, false))
                    segment(canvas, {piece.from.x, piece.from.y}, {piece.to.x, piece.to.y}, piece.width, lineColor(*line));
            }
        }
        for (const auto& [pos, dot] : level.getDots()) {
            const Point p = at(pos);
            const Color color = tint(BoardStyle::dotTint(dot->type));
            if (!pictures.dot.empty()) {
                canvas.drawPicture(pictures.dot, p, s, color, unturned);
            } else {
                // The disc underneath is one pixel larger and leaves a grey rim, which sets a
                // light dot off from the white tile.
                canvas.fillDisc(p, dotRadius + 1.0f, rgb8(90, 90, 90));
                canvas.fillDisc(p, dotRadius, color);
            }
            // Dots of a type without a symbol, or whose symbol did not load, stay bare.
            const auto symbol = pictures.dotMarks.find(dot->type);
            if (symbol != pictures.dotMarks.end() && !symbol->second.empty())
                canvas.drawPicture(symbol->second, p, s * BoardStyle::dotMarkScale(false), rgb8(255, 255, 255), unturned);
        }
        for (const tLineData* line : level.getLines()) {
            const tDotData* a = level.findDotByIdx(line->dot1);
            const tDotData* b = level.findDotByIdx(line->dot2);
            // A line from a dot to itself is skipped as well, since its length of 0 is a divisor
            // below.
            if (a == nullptr || b == nullptr || a == b) continue;
            Point pa = at(a->pos), pb = at(b->pos);
            // Measured from dot1, so the order of the ends matters: between x = 0 and x = 90 the
            // mark sits at 30 one way round and at 60 the other.
            const Point m{pa.x + (pb.x - pa.x) / 3.0f, pa.y + (pb.y - pa.y) / 3.0f};
            const float len = std::sqrt((pb.x - pa.x) * (pb.x - pa.x) + (pb.y - pa.y) * (pb.y - pa.y));
            // The line's direction from its first dot, on screen: pictures turn to it.
            const Point along{(pb.x - pa.x) / len, (pb.y - pa.y) / len};
            Point arrowAlong = along;
            Color color{};
            bool arrow = false;
            switch (line->type) {
                case LINE_NORMAL:
                case LINE_DOUBLE:
                case LINE_WARP:
                    // For these types status 0 means no arrow; with any other status it points
                    // from dot1 to dot2.
                    arrow = line->status != 0;
                    color = tint(BoardStyle::arrowTint(*line));
                    break;
                case LINE_DIRECTION:
                    arrow = true;
                    color = tint(BoardStyle::arrowTint(*line));
                    // A direction line has an arrow in either case; a status other than
                    // STATUS_FORWARD turns it to point at dot1.
                    if (line->status != STATUS_FORWARD) arrowAlong = {-along.x, -along.y};
                    break;
                case LINE_OX: {
                    const engine::Image& picture = line->status == STATUS_PATH_O ? pictures.pathO : pictures.pathX;
                    if (!picture.empty()) {
                        canvas.drawPicture(picture, m, s, rgb8(255, 255, 255), along);
                    } else if (line->status == STATUS_PATH_O) {
                        // A smaller white disc on the green one leaves a ring for the O.
                        canvas.fillDisc(m, mark * 0.8f, rgb8(20, 150, 60));
                        canvas.fillDisc(m, mark * 0.45f, rgb8(255, 255, 255));
                    } else {
                        const float k = mark * 0.6f;
                        // The white disc hides the line beneath, so that the red cross stands out.
                        canvas.fillDisc(m, mark * 0.85f, rgb8(255, 255, 255));
                        segment(canvas, {m.x - k, m.y - k}, {m.x + k, m.y + k}, lineWidth, rgb8(220, 30, 30));
                        segment(canvas, {m.x - k, m.y + k}, {m.x + k, m.y - k}, lineWidth, rgb8(220, 30, 30));
                    }
                    break;
                }
                default:
                    break;
            }
            const engine::Image& arrowPicture = line->type == LINE_DIRECTION ? pictures.arrowTurn : pictures.arrow;
            if (arrow && !arrowPicture.empty()) {
                canvas.drawPicture(arrowPicture, m, s, color, arrowAlong);
            } else if (arrow) {
                const float dx = arrowAlong.x, dy = arrowAlong.y;
                // The tip lies one mark ahead of m and the base 0.6 behind it, spread by 0.7 to
                // each side. With mark 10, m at (0, 0) and the arrow pointing right, the corners
                // are (10, 0), (-6, 7) and (-6, -7).
                const Point tip{m.x + dx * mark, m.y + dy * mark};
                const Point back{m.x - dx * mark * 0.6f, m.y - dy * mark * 0.6f};
                canvas.fillTriangle(tip, {back.x - dy * mark * 0.7f, back.y + dx * mark * 0.7f},
                                    {back.x + dy * mark * 0.7f, back.y - dx * mark * 0.7f}, color);
            }
        }
    }

    // Through AtomicFile: a failed write keeps the old sheet, and a device or a FIFO at the path is
    // refused rather than replaced.
    const std::string bytes = canvas.png();
    std::string why;
    if (bytes.empty()) {
        error = "cannot encode the picture";
        return false;
    }
    if (!AtomicFile::replace(path, bytes, &why)) {
        error = "cannot write the picture (" + why + ")";
        return false;
    }
    return true;
}
