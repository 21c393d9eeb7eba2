#include "level/LevelValidator.h"

namespace {

// The status a one-side line never takes in the editor; a stored level may still carry it.
constexpr int STATUS_INSIDE = 2;

bool isDotOfType(const tDotData* dot, int type) { return dot != nullptr && dot->type == type; }

}  // namespace

std::string LevelValidator::validate(const LevelData& level) {
    for (const auto& [pos, dot] : level.getDots()) {
        if (const char* message = checkDot(level, *dot)) return message;
    }
    for (const tLineData* line : level.getLines()) {
        if (const char* message = checkLine(level, *line)) return message;
    }
    // Last, so that the rules above keep their order: a dot without any line is never reached, and
    // the level plays as if it were not there.
    for (const auto& [pos, dot] : level.getDots()) {
        if (level.getLineCntByDot(dot) == 0) return DOT_WITHOUT_LINE;
    }
    return OK_TEXT;
}

const char* LevelValidator::checkDot(const LevelData& level, const tDotData& dot) {
    switch (dot.type) {
        case DOT_WARP:
            if (level.findAnyLineByDotIdxAndLineType(dot.idx, LINE_WARP) == nullptr)
                return WARP_DOT_WITHOUT_WARP_LINE;
            return nullptr;
        case DOT_TRIGGER_DIR:
            if (level.findStartLineByDotIdxAndLineType(dot.idx, LINE_DIRECTION) == nullptr)
                return TRIGGER_DIR_DOT_WITHOUT_DIRECTION_LINE;
            return nullptr;
        case DOT_TRIGGER_PATH: {
            // The red dot swaps exactly one open and one closed path; OX lines of other states
            // (possible in stored levels) take no part in the swap and are not counted.
            int open = 0;
            int closed = 0;
            for (const tLineData* line : level.getLines()) {
                if (line->type != LINE_OX || line->dot1 != dot.idx) continue;
                if (line->status == STATUS_PATH_O) ++open;
                if (line->status == STATUS_PATH_X) ++closed;
            }
            if (open + closed != 2 || open == 0 || closed == 0) return TRIGGER_PATH_DOT_WITHOUT_O_AND_X;
            return nullptr;
        }
        default: return nullptr;
    }
}

const char* LevelValidator::checkLine(const LevelData& level, const tLineData& line) {
    if (line.dot1 < 0 && line.dot2 < 0) return LINE_WITHOUT_DOTS;
    switch (line.type) {
        case LINE_NORMAL:
        case LINE_DOUBLE:
            if (line.status == STATUS_INSIDE) return ONE_SIDE_LINE_POINTS_INSIDE;
            return nullptr;
        case LINE_WARP:
            if (!isDotOfType(level.findDotByIdx(line.dot1), DOT_WARP) ||
                !isDotOfType(level.findDotByIdx(line.dot2), DOT_WARP))
                return WARP_LINE_NOT_BETWEEN_WARP_DOTS;
            if (line.status == STATUS_INSIDE) return WARP_LINE_POINTS_INSIDE;
            return nullptr;
        case LINE_OX:
            if (!isDotOfType(level.findDotByIdx(line.dot1), DOT_TRIGGER_PATH))
                return OX_LINE_NOT_FROM_TRIGGER_PATH_DOT;
            return nullptr;
        default: return nullptr;
    }
}
