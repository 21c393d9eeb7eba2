#include "level/LevelFigure.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

std::string LevelFigure::key(const LevelData& level) {
    std::string text;
    // The dots map is ordered by cell already.
    for (const auto& [pos, dot] : level.getDots()) {
        text += std::to_string(pos) + ':' + std::to_string(dot->type) + ' ';
    }
    std::vector<std::string> lines;
    lines.reserve(level.getLines().size());
    for (const tLineData* line : level.getLines()) {
        const tDotData* a = level.findDotByIdx(line->dot1);
        const tDotData* b = level.findDotByIdx(line->dot2);
        int from = a != nullptr ? a->pos : -1;
        int to = b != nullptr ? b->pos : -1;
        // A line that goes both ways is the same line from either end; the others (one-way, green
        // and O/X lines) keep the direction their state refers to.
        const bool undirected = line->status == STATUS_BOTH_WAYS &&
                                (line->type == LINE_NORMAL || line->type == LINE_DOUBLE || line->type == LINE_WARP);
        if (undirected && to < from) std::swap(from, to);
        lines.push_back(std::to_string(line->type) + ':' + std::to_string(from) + '-' + std::to_string(to) + ':' +
                        std::to_string(line->status));
    }
    std::sort(lines.begin(), lines.end());
    text += '|';
    for (const std::string& line : lines) text += line + ' ';
    return text;
}
