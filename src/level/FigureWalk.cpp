/*
 * Grows a level's figure by a random walk, so that the walk itself is a solution. build picks a
 * start dot, then repeatedly takes a weighted choice from candidateMoves and carries it out
 * through drawNewLine and arrive, which record the dots, the lines and the order of arrivals.
 * finish turns that record into the state the level must have before the first move, rejects
 * figures that miss the recipe, and writes the rest to LevelData. build resets none of the
 * members, so each attempt needs a fresh object, and the order of the random draws is part of the
 * result.
 */
#include "level/FigureWalk.h"

#include <algorithm>
#include <cmath>

#include "level/FigureGeometry.h"
#include "util/PortableMath.h"

namespace {

// Longest line, in grid units: two table cells across and one along (a knight's move on the table
// grid) still reads as one line; longer ones cut through the figure.
constexpr double MAX_LINE_LENGTH = 4.5;
// Lines that leave a dot closer together than 25 degrees are hard to tell apart under a finger:
// the cosine of 25 degrees, which the cosine of a smaller angle exceeds.
constexpr double MIN_ANGLE_COSINE = 0.9063077870366499;
constexpr int MAX_DEGREE = 6;

// Table cells have an even row and an even column, so neighbouring ones are two units apart.
bool onTableGrid(int cell) {
    return FigureGeometry::row(cell) % 2 == 0 && FigureGeometry::column(cell) % 2 == 0;
}

}  // namespace

FigureWalk::FigureWalk(const LevelRecipe& recipe, uint64_t seed) : mRecipe(recipe), mRandom(seed) {
    // These are budgets: each warp pair, green dot or red dot the walk creates takes one off.
    mWarpsLeft = recipe.warpPairs;
    mGreensLeft = recipe.greenDots;
    mRedsLeft = recipe.redDots;
}

// n must be positive, so callers test for an empty list first. A plain remainder depends only on
// the generator, whereas the standard library's distributions differ between implementations.
int FigureWalk::uniform(int n) { return static_cast<int>(mRandom() % static_cast<uint64_t>(n)); }

// Shifting a 64-bit draw by 11 leaves 53 bits, the precision of a double, and the factor is 2^-53.
// The result lies in [0, 1) and never reaches 1.
double FigureWalk::unit() { return static_cast<double>(mRandom() >> 11) * (1.0 / 9007199254740992.0); }

double FigureWalk::minSpacingSq() const {
    // Table cells are two grid units apart anyway; on the whole grid, dots one step apart (or one
    // diagonal step) would touch each other on screen.
    return 4.0;
}

bool FigureWalk::cellFree(int cell) const {
    for (const WalkDot& dot : mDots) {
        if (dot.cell == cell) return false;
    }
    return true;
}

// The direction does not matter. The walk never puts two lines between the same pair of dots, so
// the first match is the only one; -1 means none.
int FigureWalk::lineBetween(int a, int b) const {
    for (size_t i = 0; i < mLines.size(); ++i) {
        const WalkLine& line = mLines[i];
        if ((line.a == a && line.b == b) || (line.a == b && line.b == a)) return static_cast<int>(i);
    }
    return -1;
}

// Counts every kind of line, including warp lines and the closed line of an O/X pair.
int FigureWalk::degree(int dot) const {
    int count = 0;
    for (const WalkLine& line : mLines) count += (line.a == dot || line.b == dot) ? 1 : 0;
    return count;
}

bool FigureWalk::dotFits(int cell) const {
    if (cell < 0 || cell >= GRID_COLS * GRID_ROWS) return false;
    if (!mRecipe.fineGrid && !onTableGrid(cell)) return false;
    if (!cellFree(cell)) return false;
    for (const WalkDot& dot : mDots) {
        const double len = FigureGeometry::length(cell, dot.cell);
        // The comparison is strict: dots two units apart have 2 * 2 = 4 and pass, while diagonal
        // neighbours have about 2 and fail.
        if (len * len < minSpacingSq()) return false;
    }
    for (const WalkLine& line : mLines) {
        if (FigureGeometry::passesThrough(cell, mDots[line.a].cell, mDots[line.b].cell)) return false;
    }
    return true;
}

// Tests a line that is not in mLines yet. dotU and dotV are the dots at its ends, or -1 for an end
// whose dot does not exist yet; such an end skips the angle and degree tests. Nothing is changed
// here: addLine does the lasting count of crossings.
bool FigureWalk::lineFits(int cellU, int cellV, int dotU, int dotV) const {
    if (FigureGeometry::length(cellU, cellV) > MAX_LINE_LENGTH) return false;
    for (size_t i = 0; i < mDots.size(); ++i) {
        const int d = static_cast<int>(i);
        if (d == dotU || d == dotV) continue;
        if (FigureGeometry::passesThrough(mDots[i].cell, cellU, cellV)) return false;
    }
    int crossings = 0;
    for (const WalkLine& line : mLines) {
        const int ca = mDots[line.a].cell, cb = mDots[line.b].cell;
        if (FigureGeometry::overlap(cellU, cellV, ca, cb)) return false;
        if (FigureGeometry::cross(cellU, cellV, ca, cb)) ++crossings;
        // Lines meeting at a dot must leave it at clearly different angles.
        for (int end : {dotU, dotV}) {
            if (end < 0) continue;
            const int endCell = end == dotU ? cellU : cellV;
            const int otherCell = end == dotU ? cellV : cellU;
            // A larger cosine means a smaller angle. Directions (2, 0) and (4, 2) give 0.894 and
            // pass; (2, 0) and (4, 1) give 0.970 and fail.
            if (line.a == end && FigureGeometry::cosineAt(endCell, otherCell, cb) > MIN_ANGLE_COSINE) return false;
            if (line.b == end && FigureGeometry::cosineAt(endCell, otherCell, ca) > MIN_ANGLE_COSINE) return false;
        }
    }
    if (mCrossings + crossings > mRecipe.maxCrossings) return false;
    if (dotU >= 0 && degree(dotU) >= MAX_DEGREE) return false;
    if (dotV >= 0 && degree(dotV) >= MAX_DEGREE) return false;
    return true;
}

// With both budgets open a dot turns green in 40% of cases, red in 0.6 * 0.4 = 24%, and stays
// normal otherwise. An empty budget skips its draw, which shifts the random sequence after it.
FigureWalk::Role FigureWalk::roleForNewDot() {
    if (mGreensLeft > 0 && unit() < 0.4) {
        --mGreensLeft;
        return ROLE_GREEN;
    }
    if (mRedsLeft > 0 && unit() < 0.4) {
        --mRedsLeft;
        return ROLE_RED;
    }
    return ROLE_NORMAL;
}

// Dots are only ever appended, so the returned index stays valid for lines, partners and the path.
int FigureWalk::addDot(int cell, Role role) {
    WalkDot dot;
    dot.cell = cell;
    dot.role = role;
    mDots.push_back(dot);
    return static_cast<int>(mDots.size()) - 1;
}

// Expects a line that lineFits has accepted. Crossings are counted before the line is stored, and
// its list of passes stays empty until arrive adds one.
int FigureWalk::addLine(int a, int b, Kind kind) {
    const int ca = mDots[a].cell, cb = mDots[b].cell;
    for (const WalkLine& line : mLines) {
        if (FigureGeometry::cross(ca, cb, mDots[line.a].cell, mDots[line.b].cell)) ++mCrossings;
    }
    WalkLine line;
    line.a = a;
    line.b = b;
    line.kind = kind;
    mLines.push_back(line);
    return static_cast<int>(mLines.size()) - 1;
}

// Both dots must exist and have no line between them. The roles of the two ends decide the line's
// kind, and the walk then moves along it.
void FigureWalk::drawNewLine(int from, int to) {
    const bool fromGreen = mDots[from].role == ROLE_GREEN, toGreen = mDots[to].role == ROLE_GREEN;
    int line = -1;
    if ((fromGreen || toGreen) && unit() < 0.75) {
        line = addLine(from, to, KIND_DIRECTION);
        // The trigger is the green end, the dot whose visits turn this line round; a coin decides
        // when both ends are green.
        mLines[line].trigger = (fromGreen && toGreen) ? (unit() < 0.5 ? from : to) : (fromGreen ? from : to);
    } else {
        int red = -1;
        // A red dot carries at most one O/X pair. When both ends qualify, a coin decides between
        // them.
        if (mDots[from].role == ROLE_RED && !mDots[from].hasOxPair) red = from;
        if (mDots[to].role == ROLE_RED && !mDots[to].hasOxPair && (red < 0 || unit() < 0.5)) red = to;
        if (red >= 0 && unit() < 0.8) {
            // The closed partner goes to a dot already in the figure, so it never dangles alone.
            const int other = red == from ? to : from;
            std::vector<int> partners;
            for (size_t i = 0; i < mDots.size(); ++i) {
                const int d = static_cast<int>(i);
                if (d == red || d == other || lineBetween(red, d) >= 0) continue;
                // The line from-to is not in mLines yet, so lineFits cannot see it. The two extra
                // tests cover crossing it and leaving the red dot too close to it.
                if (lineFits(mDots[red].cell, mDots[d].cell, red, d) &&
                    !FigureGeometry::cross(mDots[red].cell, mDots[d].cell, mDots[from].cell, mDots[to].cell) &&
                    FigureGeometry::cosineAt(mDots[red].cell, mDots[d].cell, mDots[other].cell) <= MIN_ANGLE_COSINE) {
                    partners.push_back(d);
                }
            }
            if (!partners.empty()) {
                line = addLine(from, to, KIND_OX_OPEN);
                const int closed = addLine(red, partners[uniform(static_cast<int>(partners.size()))], KIND_OX_CLOSED);
                // Open and closed line point at each other by index, because pointers into mLines
                // could dangle when the vector grows.
                mLines[line].trigger = mLines[closed].trigger = red;
                mLines[line].sibling = closed;
                mLines[closed].sibling = line;
                mDots[red].hasOxPair = true;
            }
        }
        // Also the way out when a red dot finds no partner for its closed line.
        if (line < 0) line = addLine(from, to, KIND_PLAIN);
    }
    arrive(from, to, line);
}

// Index 0 of mPath is the start, so the first pass has step 1. A warp moves mCurrent to the
// partner without adding it to the path, so the next pass may leave from a dot other than the last
// path entry. finish relies on the stored from for this reason.
void FigureWalk::arrive(int from, int to, int line) {
    mPath.push_back(to);
    mLines[line].passes.push_back({from, static_cast<int>(mPath.size()) - 1});
    const WalkDot& dot = mDots[to];
    mCurrent = (dot.role == ROLE_WARP && dot.warpsOut && dot.partner >= 0) ? dot.partner : to;
}

std::vector<FigureWalk::Move> FigureWalk::candidateMoves() const {
    std::vector<Move> moves;
    const int cur = mCurrent;
    const int curCell = mDots[cur].cell;
    const int dotCount = static_cast<int>(mDots.size());

    for (int d = 0; d < dotCount; ++d) {
        if (d == cur) continue;
        const int line = lineBetween(cur, d);
        if (line >= 0) {
            const WalkLine& l = mLines[line];
            // Only a plain line walked once can be retraced, which makes it a double line.
            // Direction, O/X and warp lines between the two dots are passed over.
            if (l.kind == KIND_PLAIN && l.passes.size() == 1 && mDoubles < mRecipe.maxDoubles) {
                moves.push_back({MOVE_RETRACE, d, 1.0});
            }
            continue;
        }
        if (lineFits(curCell, mDots[d].cell, cur, d)) {
            // Short lines are preferred: length 2 weighs 1.25 and length 4 weighs 0.625. Once the
            // figure has the wanted number of dots, closing moves count double.
            double weight = 2.5 / FigureGeometry::length(curCell, mDots[d].cell);
            if (dotCount >= mRecipe.dots) weight *= 2.0;
            moves.push_back({MOVE_CLOSE, d, weight});
        }
    }

    if (dotCount < mRecipe.maxDots) {
        std::vector<Move> fresh;
        const int col = FigureGeometry::column(curCell), row = FigureGeometry::row(curCell);
        // Fresh dots near the middle of the figure keep it compact rather than straggling.
        double centreCol = 0.0, centreRow = 0.0;
        for (const WalkDot& dot : mDots) {
            centreCol += FigureGeometry::column(dot.cell);
            centreRow += FigureGeometry::row(dot.cell);
        }
        centreCol /= dotCount;
        centreRow /= dotCount;
        // Truncates to 4, which loses nothing: a cell five columns or rows away is already beyond
        // the longest line.
        const int reach = static_cast<int>(MAX_LINE_LENGTH);
        for (int r = std::max(0, row - reach); r <= std::min(GRID_ROWS - 1, row + reach); ++r) {
            for (int c = std::max(0, col - reach); c <= std::min(GRID_COLS - 1, col + reach); ++c) {
                const int cell = r * GRID_COLS + c;
                if (cell == curCell || !dotFits(cell) || !lineFits(curCell, cell, cur, -1)) continue;
                const double away = PortableMath::hypot(c - centreCol, r - centreRow);
                // A cell three units from the centre gets half the weight it would have at the
                // centre.
                fresh.push_back({MOVE_NEW, cell, 1.0 / (FigureGeometry::length(curCell, cell) * (1.0 + away / 3.0))});
            }
        }
        if (!fresh.empty()) {
            // With 10 dots wanted and 5 present the share is 4 * 5 / 10 + 0.5 = 2.5. It shrinks as
            // the figure fills and drops to 0.15 once the target is met.
            double share = dotCount < mRecipe.dots ? 4.0 * (mRecipe.dots - dotCount) / mRecipe.dots + 0.5 : 0.15;
            // A warp pair adds two dots at once, so both must fit under maxDots. The target is -1
            // because build chooses the cells.
            if (mWarpsLeft > 0 && dotCount >= 3 && dotCount + 2 <= mRecipe.maxDots) {
                // A warp pair: a fresh dot reached now and a fresh partner elsewhere to go on from.
                moves.push_back({MOVE_WARP, -1, 2.0});
            }
            double total = 0.0;
            for (const Move& m : fresh) total += m.weight;
            for (Move m : fresh) {
                // Scales the fresh cells so that together they weigh exactly share. Otherwise a
                // wide open board would drown the closing moves by sheer number of cells.
                m.weight = share * m.weight / total;
                moves.push_back(m);
            }
        }
    }
    return moves;
}

// Returns false when the walk gets stuck too early or finish rejects the figure. The members then
// keep the partial figure.
bool FigureWalk::build(LevelData& out) {
    // Start near the middle of the board, so the figure can grow to every side.
    std::vector<int> starts;
    for (int r = 4; r <= 12; ++r) {
        for (int c = 2; c <= 10; ++c) {
            const int cell = r * GRID_COLS + c;
            if (mRecipe.fineGrid || onTableGrid(cell)) starts.push_back(cell);
        }
    }
    // Two draws, in this order: as function arguments their order would be the compiler's choice
    // (GCC draws the role first on x86-64 and the cell first on aarch64).
    const Role startRole = roleForNewDot();
    const int startCell = starts[uniform(static_cast<int>(starts.size()))];
    mCurrent = addDot(startCell, startRole);
    mPath.push_back(mCurrent);

    int passes = 0;
    const int passesWanted = std::min(mRecipe.passes, mRecipe.maxPasses);
    while (passes < passesWanted) {
        std::vector<Move> moves = candidateMoves();
        // A stuck walk is not yet a failure; the minimum after the loop decides.
        if (moves.empty()) break;
        double total = 0.0;
        for (const Move& m : moves) total += m.weight;
        double pick = unit() * total;
        size_t chosen = 0;
        // Weighted choice: with weights 1, 2.5 and 0.5 and a draw of 0.5, pick starts at 2, drops
        // to 1 after the first move and stops at the second. The bound on chosen keeps the last
        // move when rounding leaves pick too large.
        while (chosen + 1 < moves.size() && pick >= moves[chosen].weight) {
            pick -= moves[chosen].weight;
            ++chosen;
        }
        const Move move = moves[chosen];
        const int cur = mCurrent;
        switch (move.kind) {
            case MOVE_RETRACE: {
                // No line is added: arrive records a second pass on the existing one, and finish
                // reads two passes as a double line.
                const int line = lineBetween(cur, move.target);
                ++mDoubles;
                arrive(cur, move.target, line);
                break;
            }
            case MOVE_CLOSE:
                drawNewLine(cur, move.target);
                break;
            case MOVE_NEW:
                drawNewLine(cur, addDot(move.target, roleForNewDot()));
                break;
            case MOVE_WARP: {
                // Pick the reached dot among the fresh cells, then a partner cell that reads well.
                const int curCell = mDots[cur].cell;
                std::vector<int> cells;
                for (int cell = 0; cell < GRID_COLS * GRID_ROWS; ++cell) {
                    if (dotFits(cell) && lineFits(curCell, cell, cur, -1)) cells.push_back(cell);
                }
                if (cells.empty()) return false;
                const int cellA = cells[uniform(static_cast<int>(cells.size()))];
                const int a = addDot(cellA, ROLE_WARP);
                std::vector<int> partnerCells;
                for (int cell = 0; cell < GRID_COLS * GRID_ROWS; ++cell) {
                    // The line from the current dot to cellA is not stored yet, so lineFits cannot
                    // keep the partner off it; the passesThrough test does.
                    if (dotFits(cell) && FigureGeometry::length(cellA, cell) >= 2.0 &&
                        lineFits(cellA, cell, a, -1) && !FigureGeometry::passesThrough(cell, curCell, cellA)) {
                        partnerCells.push_back(cell);
                    }
                }
                if (partnerCells.empty()) return false;
                const int b = addDot(partnerCells[uniform(static_cast<int>(partnerCells.size()))], ROLE_WARP);
                mDots[a].partner = b;
                mDots[b].partner = a;
                // Only the partner may be closed to warping, since the walk itself enters at a and
                // must come out at b. The coin is drawn only when the recipe allows one-way warps.
                mDots[b].warpsOut = !(mRecipe.oneWayWarps && unit() < 0.5);
                addLine(a, b, KIND_WARP);
                --mWarpsLeft;
                // Comes after partner and warpsOut are set, because arrive reads them to move the
                // walk on to the partner.
                drawNewLine(cur, a);
                break;
            }
        }
        ++passes;
    }
    // Three quarters of the wanted passes are enough, but at least 3: for 10 wanted, 10 * 3 / 4
    // gives 7.
    if (passes < std::max(3, passesWanted * 3 / 4)) return false;
    return finish(out);
}

// Works backwards from the walk: each line gets the starting state that, after the triggers
// visited on the way, lets its pass go through. Failures up to the recipe checks leave out
// untouched.
bool FigureWalk::finish(LevelData& out) {
    // Counts how often the path reached the dot before the given step. The start at index 0 is no
    // arrival, and neither is the pass at step itself.
    auto arrivalsBefore = [&](int dot, int step) {
        int count = 0;
        for (int s = 1; s < step; ++s) count += mPath[s] == dot ? 1 : 0;
        return count;
    };

    struct FinalLine {
        int type;
        int dot1;
        int dot2;
        int status;
    };
    std::vector<FinalLine> finals;
    bool hasDouble = false, hasOneSide = false, hasWarp = false, hasBackward = false, hasRed = false;
    bool hasOneWayDouble = false, hasOneWayWarp = false;
    std::vector<bool> drawn(mDots.size(), false);
    std::vector<bool> green(mDots.size(), false);

    for (const WalkLine& line : mLines) {
        FinalLine f{LINE_NORMAL, line.a, line.b, STATUS_BOTH_WAYS};
        switch (line.kind) {
            case KIND_PLAIN:
            case KIND_DIRECTION: {
                if (line.passes.empty()) return false;
                if (line.kind == KIND_DIRECTION) {
                    const Pass& pass = line.passes.front();
                    const int g = line.trigger;
                    const int needed = pass.from == g ? STATUS_FORWARD : STATUS_BACKWARD;
                    // Each arrival at the trigger reverses the line, so only an odd count matters.
                    // If the pass leaves the trigger after one arrival there, it needs forward and
                    // the line must start backward.
                    const bool flipped = arrivalsBefore(g, pass.step) % 2 == 1;
                    const int initial = flipped ? (needed == STATUS_FORWARD ? STATUS_BACKWARD : STATUS_FORWARD) : needed;
                    if (initial == STATUS_FORWARD || mRecipe.backwardDirections) {
                        f = {LINE_DIRECTION, g, g == line.a ? line.b : line.a, initial};
                        green[g] = true;
                        hasBackward = hasBackward || initial == STATUS_BACKWARD;
                        break;
                    }
                    // A backward line is not wanted yet: the line stays a plain one.
                }
                // A single pass counts as one-way too; a line walked there and back must stay open
                // both ways.
                const bool oneWay = std::all_of(line.passes.begin(), line.passes.end(),
                                                [&](const Pass& p) { return p.from == line.passes.front().from; });
                f.type = line.passes.size() == 2 ? LINE_DOUBLE : LINE_NORMAL;
                hasDouble = hasDouble || f.type == LINE_DOUBLE;
                const double rate = f.type == LINE_DOUBLE && mRecipe.needOneWayDouble ? 1.0 : mRecipe.oneSideRate;
                if (oneWay && unit() < rate) {
                    const int from = line.passes.front().from;
                    // The dot the walk left from becomes dot1, so the allowed direction agrees
                    // with the solution.
                    f = {f.type, from, from == line.a ? line.b : line.a, STATUS_ONE_SIDE};
                    hasOneSide = true;
                    hasOneWayDouble = hasOneWayDouble || f.type == LINE_DOUBLE;
                }
                break;
            }
            case KIND_OX_OPEN:
            case KIND_OX_CLOSED: {
                const WalkLine& open = line.kind == KIND_OX_OPEN ? line : mLines[line.sibling];
                const int r = line.trigger;
                // The closed line has no passes, so both lines of the pair take their timing from
                // the open one. After an odd number of arrivals the pair has been swapped, so the
                // line the walk uses starts as X and its sibling as O.
                const bool swapped = arrivalsBefore(r, open.passes.front().step) % 2 == 1;
                const bool isOpenAtStart = (line.kind == KIND_OX_OPEN) != swapped;
                f = {LINE_OX, r, r == line.a ? line.b : line.a, isOpenAtStart ? STATUS_PATH_O : STATUS_PATH_X};
                hasRed = true;
                break;
            }
            case KIND_WARP: {
                const bool oneWay = !mDots[line.b].warpsOut;
                f = {LINE_WARP, line.a, line.b, oneWay ? STATUS_ONE_SIDE : STATUS_BOTH_WAYS};
                hasWarp = true;
                hasOneWayWarp = hasOneWayWarp || oneWay;
                break;
            }
        }
        // Warp lines and the closed O/X line are not walked, so they do not count as reaching a
        // dot. A warp partner where the walk ended, with no other line, therefore rejects the
        // figure.
        if (f.type != LINE_WARP && !(f.type == LINE_OX && line.kind == KIND_OX_CLOSED)) {
            drawn[line.a] = drawn[line.b] = true;
        }
        finals.push_back(f);
    }
    if (std::find(drawn.begin(), drawn.end(), false) != drawn.end()) return false;
    if (mDots.size() < 3) return false;
    if ((mRecipe.needDouble && !hasDouble) || (mRecipe.needOneSide && !hasOneSide) ||
        (mRecipe.needWarp && !hasWarp) || (mRecipe.needBackward && !hasBackward) ||
        (mRecipe.needRed && !hasRed) || (mRecipe.needOneWayDouble && !hasOneWayDouble) ||
        (mRecipe.needOneWayWarp && !hasOneWayWarp) ||
        (mRecipe.needGreen && std::find(green.begin(), green.end(), true) == green.end())) {
        return false;
    }

    // Centre the figure on the board (by whole table cells on the table grid), then number the
    // dots in cell order, as stored levels do.
    int minCol = GRID_COLS, maxCol = 0, minRow = GRID_ROWS, maxRow = 0;
    for (const WalkDot& dot : mDots) {
        minCol = std::min(minCol, FigureGeometry::column(dot.cell));
        maxCol = std::max(maxCol, FigureGeometry::column(dot.cell));
        minRow = std::min(minRow, FigureGeometry::row(dot.cell));
        maxRow = std::max(maxRow, FigureGeometry::row(dot.cell));
    }
    const int step = mRecipe.fineGrid ? 1 : 2;
    auto centred = [step](int low, int high, int size) {
        const int shift = (size - 1 - high - low) / 2;
        // Rounding to whole steps keeps table cells on even rows and columns. For a size of 13 and
        // cells 0 to 6 the shift is 3, which becomes 2 on the table grid.
        return shift / step * step;
    };
    const int shiftCol = centred(minCol, maxCol, GRID_COLS), shiftRow = centred(minRow, maxRow, GRID_ROWS);
    for (WalkDot& dot : mDots) dot.cell += shiftRow * GRID_COLS + shiftCol;

    std::vector<int> order(mDots.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    std::sort(order.begin(), order.end(), [&](int x, int y) { return mDots[x].cell < mDots[y].cell; });
    std::vector<int> number(mDots.size());
    // number is the inverse of order. Cells 40, 12 and 30 give order 1, 2, 0 and numbers 2, 0, 1.
    for (size_t i = 0; i < order.size(); ++i) number[order[i]] = static_cast<int>(i);

    out.clearAll();
    for (int walkIdx : order) {
        auto* dot = new tDotData();
        dot->idx = number[walkIdx];
        dot->pos = mDots[walkIdx].cell;
        switch (mDots[walkIdx].role) {
            case ROLE_WARP: dot->type = DOT_WARP; break;
            // A green dot whose lines all ended up plain, or a red one without a pair, has nothing
            // to trigger and is stored as a normal dot.
            case ROLE_GREEN: dot->type = green[walkIdx] ? DOT_TRIGGER_DIR : DOT_NORMAL; break;
            case ROLE_RED: dot->type = mDots[walkIdx].hasOxPair ? DOT_TRIGGER_PATH : DOT_NORMAL; break;
            default: dot->type = DOT_NORMAL; break;
        }
        out.addDot(dot);
    }
    for (const FinalLine& f : finals) {
        auto* line = new tLineData();
        line->type = f.type;
        line->status = f.status;
        int d1 = number[f.dot1], d2 = number[f.dot2];
        // A line that works both ways starts at its lower dot, as the tables make it.
        const bool symmetric = (f.type == LINE_NORMAL || f.type == LINE_DOUBLE || f.type == LINE_WARP) &&
                               f.status == STATUS_BOTH_WAYS;
        // The other lines keep their order, because their dot1 is the trigger or the dot the pass
        // starts from.
        if (symmetric && d1 > d2) std::swap(d1, d2);
        line->dot1 = d1;
        line->dot2 = d2;
        if (!out.addLine(line)) {
            // A refused line still belongs to this function. By now out has been cleared and
            // partly filled, so the caller must not use it after false.
            delete line;
            return false;
        }
    }
    // The solution lists the dots arrived at, starting with the first; the jump to a warp partner
    // does not appear in it.
    for (int walkIdx : mPath) out.addSolution(number[walkIdx]);
    out.setModified(false);
    return true;
}
