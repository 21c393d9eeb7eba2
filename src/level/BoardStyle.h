#pragma once

#include <vector>

#include "engine/Color.h"
#include "engine/Vec2.h"
#include "level/LevelData.h"

// How the board shows each kind of dot and line, for the play scene, the editor and the level
// tool's pictures alike: the colours, and the marks that tell the kinds apart without colour: a
// symbol inside every special dot, a stroke pattern for each kind of line, and an arrow on every
// one-way line. With `bold` (the player's "shapes" setting) the marks are larger and the patterns
// wider apart; without it they stay small, so that the board looks as it always has to a player
// who tells the kinds apart by colour.
class BoardStyle {
public:
    BoardStyle() = delete;

    enum class Pattern {
        SOLID,    // plain and O/X lines, and every line whose passes are used up
        DOUBLED,  // double lines: two strokes side by side
        DASHED,   // direction lines
        DOTTED,   // warp lines (shown in the editor only)
    };
    // One straight piece of a line as drawn: from, to, and its width in the caller's units.
    struct Stroke {
        engine::Vec2 from;
        engine::Vec2 to;
        float width;
    };

    // A line before its passes are used up, and after.
    static engine::Color4F lineColor(const tLineData& line);
    static engine::Color4F usedUpLineColor();
    // The line that follows the finger while a stroke or an editor line is being drawn.
    static engine::Color4F trackingLineColor();
    static Pattern pattern(const tLineData& line);
    // Whether the line has had all the passes it allows in this stroke.
    static bool isUsedUp(const tLineData& line);

    // The pieces that draw a line of `pattern` from `a` to `b`; `a`, `b` and `width` (that of a
    // solid line) are in the caller's units, and `unit` is one design unit in them (dash lengths
    // are design lengths, so that a picture at any scale shows the same pattern).
    static std::vector<Stroke> strokes(engine::Vec2 a, engine::Vec2 b, Pattern pattern, float width, float unit,
                                       bool bold);

    // The tint of a dot's picture, and the picture of the symbol drawn inside a special dot
    // (nullptr for a normal dot) with its scale.
    static engine::Color3B dotTint(int dotType);
    static const char* dotMarkPicture(int dotType);
    static float dotMarkScale(bool bold);
    // Where the symbol sits from the dot's centre (design units) and its scale when the dot also
    // shows its number (the editor).
    static engine::Vec2 dotMarkOffset(bool withNumber);
    static float dotMarkBadgeScale(bool bold);

    // The picture of a line's arrow (a direction line's has two heads), its tint and its scale.
    static const char* arrowPicture(const tLineData& line);
    static engine::Color3B arrowTint(const tLineData& line);
    static float arrowScale(bool bold);
};
