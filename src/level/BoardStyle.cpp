#include "level/BoardStyle.h"

#include <algorithm>
#include <cmath>

#include "level/LinePasses.h"

namespace {

// Dash and gap lengths of the patterns, in design units, subtle and bold.
struct Dashes {
    float dash;
    float gap;
};
constexpr Dashes DASHED_SUBTLE{10.0f, 4.0f};
constexpr Dashes DASHED_BOLD{8.0f, 7.0f};
constexpr Dashes DOTTED_SUBTLE{3.0f, 4.0f};
constexpr Dashes DOTTED_BOLD{3.0f, 6.0f};
// The dots of a dotted line are wider than the line, so that the pale warp colour shows on the
// editor's white board.
constexpr float DOT_WIDTH = 1.6f;
// A doubled line: two strokes of this share of a solid line's width, their centres this many
// widths of a solid line apart.
constexpr float DOUBLED_STROKE = 0.6f;
constexpr float DOUBLED_SPACING_SUBTLE = 1.6f;
constexpr float DOUBLED_SPACING_BOLD = 2.4f;

}  // namespace

engine::Color4F BoardStyle::lineColor(const tLineData& line) {
    switch (line.type) {
        case LINE_DOUBLE:
            return line.drawCnt == 0 ? engine::Color4F{1.0f, 0.4f, 0.6f, 1.0f} : engine::Color4F{0.75f, 0.75f, 0.75f, 1.0f};
        case LINE_DIRECTION: return {0.0f, 1.0f, 0.4f, 1.0f};
        case LINE_OX: return {0.6f, 0.6f, 0.6f, 1.0f};
        case LINE_WARP: return {1.0f, 0.78f, 0.0f, 0.5f};
        default: return {0.75f, 0.75f, 0.75f, 1.0f};
    }
}

// A light blue: bright enough against the night-blue board in every kind of colour vision and in
// grey (pure blue all but vanishes there), and still apart from the grey of lines to draw.
engine::Color4F BoardStyle::usedUpLineColor() { return {0.32f, 0.52f, 1.0f, 1.0f}; }

engine::Color4F BoardStyle::trackingLineColor() { return {0.4f, 0.4f, 1.0f, 0.5f}; }

BoardStyle::Pattern BoardStyle::pattern(const tLineData& line) {
    if (isUsedUp(line)) return Pattern::SOLID;
    switch (line.type) {
        // After its first pass a double line takes one more, like a plain line, and looks like one.
        case LINE_DOUBLE: return line.drawCnt == 0 ? Pattern::DOUBLED : Pattern::SOLID;
        case LINE_DIRECTION: return Pattern::DASHED;
        case LINE_WARP: return Pattern::DOTTED;
        default: return Pattern::SOLID;
    }
}

bool BoardStyle::isUsedUp(const tLineData& line) { return line.drawCnt >= LinePasses::limit(line); }

std::vector<BoardStyle::Stroke> BoardStyle::strokes(engine::Vec2 a, engine::Vec2 b, Pattern pattern, float width,
                                                    float unit, bool bold) {
    const engine::Vec2 d = b - a;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    if (pattern == Pattern::SOLID || length <= 0.0f) return {{a, b, width}};
    const engine::Vec2 along = d / length;
    if (pattern == Pattern::DOUBLED) {
        const float spacing = width * (bold ? DOUBLED_SPACING_BOLD : DOUBLED_SPACING_SUBTLE);
        const engine::Vec2 side = engine::Vec2(-along.y, along.x) * (spacing * 0.5f);
        return {{a + side, b + side, width * DOUBLED_STROKE}, {a - side, b - side, width * DOUBLED_STROKE}};
    }
    const Dashes dashes = pattern == Pattern::DASHED ? (bold ? DASHED_BOLD : DASHED_SUBTLE)
                                                     : (bold ? DOTTED_BOLD : DOTTED_SUBTLE);
    // Dashes are laid out from the middle of the line, so that both ends look alike and the
    // pattern does not crawl when a dot moves.
    const float dash = dashes.dash * unit;
    const float period = (dashes.dash + dashes.gap) * unit;
    const float middle = length * 0.5f;
    const float first = middle - std::ceil(middle / period) * period - dash * 0.5f;
    std::vector<Stroke> pieces;
    for (float start = first; start < length; start += period) {
        const float from = std::max(start, 0.0f);
        const float to = std::min(start + dash, length);
        if (to > from) pieces.push_back({a + along * from, a + along * to, width * (pattern == Pattern::DOTTED ? DOT_WIDTH : 1.0f)});
    }
    return pieces;
}

engine::Color3B BoardStyle::dotTint(int dotType) {
    switch (dotType) {
        case DOT_NORMAL: return {46, 215, 210};
        case DOT_WARP: return {255, 200, 0};
        case DOT_TRIGGER_DIR: return {100, 255, 100};
        case DOT_TRIGGER_PATH: return {255, 0, 0};
        default: return {77, 77, 77};
    }
}

const char* BoardStyle::dotMarkPicture(int dotType) {
    switch (dotType) {
        case DOT_WARP: return "dot_mark_warp";
        case DOT_TRIGGER_DIR: return "dot_mark_turn";
        case DOT_TRIGGER_PATH: return "dot_mark_swap";
        default: return nullptr;
    }
}

float BoardStyle::dotMarkScale(bool bold) { return bold ? 1.0f : 0.8f; }

engine::Vec2 BoardStyle::dotMarkOffset(bool withNumber) {
    // Beside a dot's number the symbol moves to the dot's upper right, as a badge.
    return withNumber ? engine::Vec2{10.0f, 10.0f} : engine::Vec2{0.0f, 0.0f};
}

float BoardStyle::dotMarkBadgeScale(bool bold) { return bold ? 0.8f : 0.65f; }

const char* BoardStyle::arrowPicture(const tLineData& line) { return line.type == LINE_DIRECTION ? "arrow_turn" : "arrow"; }

engine::Color3B BoardStyle::arrowTint(const tLineData& line) {
    switch (line.type) {
        case LINE_WARP: return {255, 220, 0};
        case LINE_DIRECTION: return {100, 255, 100};
        default: return {0, 255, 255};
    }
}

float BoardStyle::arrowScale(bool bold) { return bold ? 1.45f : 1.0f; }
