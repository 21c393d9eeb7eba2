#include "LevelTable.h"

namespace {

// Connection codes of the tables, seen from the dot whose row holds them.
constexpr int CODE_NONE = 0;
constexpr int CODE_NORMAL = 1;
constexpr int CODE_DOUBLE = 2;
constexpr int CODE_OX_OPEN = 3;
constexpr int CODE_OX_CLOSED = 4;
constexpr int CODE_WARP = 5;
constexpr int CODE_FORWARD = 7;
constexpr int CODE_BACKWARD = 9;

}  // namespace

bool LevelTable::fromLevel(const LevelData& level, LevelTable& out, std::string* why) {
    auto fail = [&](const std::string& reason) {
        if (why != nullptr) *why = reason;
        return false;
    };
    const int n = static_cast<int>(level.getDots().size());
    out.positions.assign(n, 0);
    out.connections.assign(static_cast<size_t>(n) * n, CODE_NONE);
    out.solution = level.getSolution();
    int expected = 0;
    for (const auto& [pos, dot] : level.getDots()) {
        const int row = pos / GRID_COLS, col = pos % GRID_COLS;
        if (row % 2 != 0 || col % 2 != 0) return fail("dot " + std::to_string(dot->idx) + " is off the table grid");
        if (dot->idx != expected++) return fail("dots are not numbered in cell order");
        out.positions[dot->idx] = (row / 2) * 7 + col / 2;
    }
    auto at = [&](int k, int i) -> int& { return out.connections[static_cast<size_t>(k) * n + i]; };
    for (const tLineData* line : level.getLines()) {
        const int a = line->dot1, b = line->dot2;
        if (a < 0 || b < 0 || a >= n || b >= n || a == b) return fail("a line names a missing dot");
        const bool oneWay = line->status == STATUS_ONE_SIDE;
        switch (line->type) {
            case LINE_NORMAL:
            case LINE_DOUBLE: {
                const int code = line->type == LINE_NORMAL ? CODE_NORMAL : CODE_DOUBLE;
                if (line->status != STATUS_BOTH_WAYS && !oneWay) return fail("a line has a state the codes cannot say");
                at(a, b) = code;
                at(b, a) = oneWay ? CODE_NONE : code;
                break;
            }
            case LINE_WARP:
                if (line->status != STATUS_BOTH_WAYS && !oneWay) return fail("a warp line has an unknown state");
                at(a, b) = CODE_WARP;
                at(b, a) = oneWay ? CODE_NONE : CODE_WARP;
                break;
            case LINE_DIRECTION:
                // The far end holds a 1, which makes no line of its own against a 7 or a 9.
                at(a, b) = line->status == STATUS_FORWARD ? CODE_FORWARD : CODE_BACKWARD;
                at(b, a) = CODE_NORMAL;
                if (line->status != STATUS_FORWARD && line->status != STATUS_BACKWARD) {
                    return fail("a direction line has an unknown state");
                }
                break;
            case LINE_OX:
                // A 1 facing the O code makes no line; the closed line's far end must hold 0, since a 1
                // there would make a normal line whenever that dot has the lower number.
                at(a, b) = line->status == STATUS_PATH_O ? CODE_OX_OPEN : CODE_OX_CLOSED;
                at(b, a) = line->status == STATUS_PATH_O ? CODE_NORMAL : CODE_NONE;
                break;
            default:
                return fail("a line has a type the codes cannot say");
        }
    }
    // A dot's type comes only from the codes in its own row.
    for (const auto& [pos, dot] : level.getDots()) {
        int type = DOT_NORMAL;
        for (int i = 0; i < n; ++i) {
            const int h = at(dot->idx, i);
            if (h == CODE_WARP) type = DOT_WARP;
            if (h == CODE_FORWARD || h == CODE_BACKWARD) type = DOT_TRIGGER_DIR;
            if (h == CODE_OX_OPEN || h == CODE_OX_CLOSED) type = DOT_TRIGGER_PATH;
        }
        if (type != dot->type) return fail("dot " + std::to_string(dot->idx) + "'s type cannot be said by its row");
    }
    return true;
}
