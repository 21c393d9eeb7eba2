#pragma once

#include <string>
#include <vector>

#include "level/LevelData.h"

// Draws levels side by side on one picture, each as the board shows it: lines in the colours of
// their type with their arrow and O/X marks a third of the way from their first dot, warp lines
// as the editor shows them, dots tinted by type, and the level's number in the corner. Drawing
// is the tool's own (SheetCanvas, stb's font rasteriser and PNG writer): no window, no display
// library, and the same bytes on every processor.
class ContactSheet {
public:
    // Design units (of the 480 x 800 board) per pixel is 1 / scale.
    ContactSheet(int columns, float scale) : mColumns(columns < 1 ? 1 : columns), mScale(scale) {}

    // Writes the sheet of the levels (numbered from `firstNumber`) as a PNG file; the previous
    // file stays as it was when writing fails. False with a reason in `error`.
    bool write(const std::vector<const LevelData*>& levels, int firstNumber, const std::string& path,
               std::string& error) const;

private:
    int mColumns;
    float mScale;
};
