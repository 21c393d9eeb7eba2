/*
 * Turns a level's dots and lines into the position list and n x n code matrix that the table form
 * uses, refusing whatever the codes would lose. Dots come first, because their numbers are the
 * matrix's rows and columns; lines then fill two cells, one from either end; last, the finished
 * rows are checked against the dots' types. On a refusal `out` is left partly filled, so use it
 * only after true.
 */
#include "LevelTable.h"

#include "level/TableCodes.h"

bool LevelTable::fromLevel(const LevelData& level, LevelTable& out, std::string* why) {
    auto fail = [&](const std::string& reason) {
        if (why != nullptr) *why = reason;
        return false;
    };
    const int n = static_cast<int>(level.getDots().size());
    out.positions.assign(n, 0);
    out.connections.assign(static_cast<size_t>(n) * n, TableCodes::NONE);
    out.solution = level.getSolution();
    int expected = 0;
    for (const auto& [pos, dot] : level.getDots()) {
        // Both must be even, as the table keeps every second row and column: row 4, column 6
        // becomes 2 * TABLE_COLS + 3.
        const int row = pos / GRID_COLS, col = pos % GRID_COLS;
        if (row % 2 != 0 || col % 2 != 0) return fail("dot " + std::to_string(dot->idx) + " is off the table grid");
        // Besides fixing the order, this keeps idx within 0 .. n-1, so the write to positions
        // stays in bounds.
        if (dot->idx != expected++) return fail("dots are not numbered in cell order");
        out.positions[dot->idx] = (row / 2) * TableCodes::TABLE_COLS + col / 2;
    }
    auto at = [&](int k, int i) -> int& { return out.connections[static_cast<size_t>(k) * n + i]; };
    for (const tLineData* line : level.getLines()) {
        const int a = line->dot1, b = line->dot2;
        // at() checks no bounds, so the ends are tested before it is used.
        if (a < 0 || b < 0 || a >= n || b >= n || a == b) return fail("a line names a missing dot");
        const bool oneWay = line->status == STATUS_ONE_SIDE;
        switch (line->type) {
            case LINE_NORMAL:
            case LINE_DOUBLE: {
                const int code = line->type == LINE_NORMAL ? TableCodes::NORMAL : TableCodes::DOUBLE;
                if (line->status != STATUS_BOTH_WAYS && !oneWay) return fail("a line has a state the codes cannot say");
                at(a, b) = code;
                // The empty far cell is what makes the line one-way; a two-way line has its code
                // in both cells.
                at(b, a) = oneWay ? TableCodes::NONE : code;
                break;
            }
            case LINE_WARP:
                if (line->status != STATUS_BOTH_WAYS && !oneWay) return fail("a warp line has an unknown state");
                at(a, b) = TableCodes::WARP;
                at(b, a) = oneWay ? TableCodes::NONE : TableCodes::WARP;
                break;
            case LINE_DIRECTION:
                // The far end holds a 1, which makes no line of its own against a 7 or a 9.
                at(a, b) = line->status == STATUS_FORWARD ? TableCodes::FORWARD : TableCodes::BACKWARD;
                at(b, a) = TableCodes::NORMAL;
                // Any state but forward was written as BACKWARD above, so an unknown one has to be
                // refused here.
                if (line->status != STATUS_FORWARD && line->status != STATUS_BACKWARD) {
                    return fail("a direction line has an unknown state");
                }
                break;
            case LINE_OX:
                // A 1 facing the O code makes no line; the closed line's far end must hold 0, since a 1
                // there would make a normal line whenever that dot has the lower number.
                at(a, b) = line->status == STATUS_PATH_O ? TableCodes::OX_OPEN : TableCodes::OX_CLOSED;
                at(b, a) = line->status == STATUS_PATH_O ? TableCodes::NORMAL : TableCodes::NONE;
                break;
            default:
                return fail("a line has a type the codes cannot say");
        }
    }
    // A dot's type comes only from the codes in its own row.
    for (const auto& [pos, dot] : level.getDots()) {
        // Folds the row's codes in column order, starting from a normal dot. This runs after all
        // lines are written, since a later line can still change the row.
        int type = DOT_NORMAL;
        for (int i = 0; i < n; ++i) {
            type = TableCodes::dotTypeAfter(type, at(dot->idx, i));
        }
        if (type != dot->type) return fail("dot " + std::to_string(dot->idx) + "'s type cannot be said by its row");
    }
    return true;
}
