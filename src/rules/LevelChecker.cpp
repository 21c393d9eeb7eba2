/*
 * Gathers a level's faults as readable text without changing the level. check runs the numbering
 * test, the validator, the geometry test and the replay in that order and joins their findings
 * into one list; a failure in one does not stop the next, so each copes with dots that do not
 * exist. The numbering and geometry tests look dots up through a DotIndex built once per call,
 * while the replay plays the stored solution on a copy of the level.
 */
#include "rules/LevelChecker.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "level/FigureGeometry.h"
#include "level/LevelValidator.h"
#include "rules/StrokeState.h"

namespace {

std::string lineName(const tLineData& line) {
    return std::to_string(line.dot1) + "-" + std::to_string(line.dot2);
}

// The level's dots by index: each index names the first dot in cell order that carries it, as
// LevelData::findDotByIdx finds it, without walking the dots for every look-up.
class DotIndex {
public:
    explicit DotIndex(const LevelData& level) {
        mByIdx.reserve(level.getDots().size());
        // emplace leaves an existing key alone, so a second dot with the same index does not
        // replace the first.
        for (const auto& [pos, dot] : level.getDots()) mByIdx.emplace(dot->idx, dot);
    }
    const tDotData* find(int idx) const {
        const auto found = mByIdx.find(idx);
        return found == mByIdx.end() ? nullptr : found->second;
    }

private:
    std::unordered_map<int, const tDotData*> mByIdx;
};

}  // namespace

std::string LevelChecker::validate(const LevelData& level) { return LevelValidator::validate(level); }

std::vector<std::string> LevelChecker::findNumberingProblems(const LevelData& level) {
    std::vector<std::string> problems;
    if (level.getDots().empty()) problems.push_back("the level has no dot");
    int expected = 0;
    for (const auto& [pos, dot] : level.getDots()) {
        // The expected number is the dot's place in cell order, not the previous index plus one.
        // Indices 0, 2, 2 give one problem, at the second dot; 0, 2, 3 give two, since the third
        // dot should still be 2.
        if (dot->idx != expected) {
            problems.push_back("dot in cell " + std::to_string(pos) + " has index " + std::to_string(dot->idx) +
                               ", expected " + std::to_string(expected) + " in cell order");
        }
        if (pos < 0 || pos >= GRID_COLS * GRID_ROWS) {
            problems.push_back("dot " + std::to_string(dot->idx) + " stands outside the grid");
        }
        ++expected;
    }
    const DotIndex byIdx(level);
    for (const tLineData* line : level.getLines()) {
        // Missing ends are tested first, so a line naming the same missing dot twice is reported
        // as missing, not as joined to itself.
        if (byIdx.find(line->dot1) == nullptr || byIdx.find(line->dot2) == nullptr) {
            problems.push_back("line " + lineName(*line) + " names a missing dot");
        } else if (line->dot1 == line->dot2) {
            problems.push_back("line " + lineName(*line) + " joins a dot to itself");
        }
    }
    for (int idx : level.getSolution()) {
        if (byIdx.find(idx) == nullptr) {
            problems.push_back("solution names the missing dot " + std::to_string(idx));
            // One missing dot is enough to condemn the solution, so later ones are not listed.
            break;
        }
    }
    return problems;
}

std::vector<std::string> LevelChecker::findReadabilityProblems(const LevelData& level) {
    const DotIndex byIdx(level);
    auto dotOf = [&byIdx](int idx) { return byIdx.find(idx); };

    // Every line's ends and the box of grid cells it spans. A dot closer to a segment than the
    // clearance (less than one cell) stands inside the segment's box, and two segments that share
    // a stretch have boxes that meet: only those are measured.
    struct Span {
        const tDotData* a = nullptr;
        const tDotData* b = nullptr;
        int minColumn = 0, maxColumn = 0, minRow = 0, maxRow = 0;
    };
    const auto& lines = level.getLines();
    // spans[i] belongs to lines[i]. A line with a missing end keeps its slot, so the indices stay
    // matched, and both loops below skip it by its null end.
    std::vector<Span> spans(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        Span& span = spans[i];
        span.a = dotOf(lines[i]->dot1);
        span.b = dotOf(lines[i]->dot2);
        if (span.a == nullptr || span.b == nullptr) continue;
        const int ca = FigureGeometry::column(span.a->pos), cb = FigureGeometry::column(span.b->pos);
        const int ra = FigureGeometry::row(span.a->pos), rb = FigureGeometry::row(span.b->pos);
        // The ends may come in either order: columns 4 and 1 give a box from 1 to 4. A level or
        // upright line gets a box one cell thick.
        span.minColumn = std::min(ca, cb);
        span.maxColumn = std::max(ca, cb);
        span.minRow = std::min(ra, rb);
        span.maxRow = std::max(ra, rb);
    }

    std::vector<std::string> problems;
    for (size_t i = 0; i < lines.size(); ++i) {
        const Span& s = spans[i];
        if (s.a == nullptr || s.b == nullptr) continue;
        for (const auto& [pos, dot] : level.getDots()) {
            // The line's own ends lie on it and must not count. They are compared by pointer, so
            // another dot that shares an end's index is still measured.
            if (dot == s.a || dot == s.b) continue;
            const int column = FigureGeometry::column(pos), row = FigureGeometry::row(pos);
            if (column < s.minColumn || column > s.maxColumn || row < s.minRow || row > s.maxRow) continue;
            if (FigureGeometry::passesThrough(pos, s.a->pos, s.b->pos)) {
                problems.push_back("line " + lineName(*lines[i]) + " passes through dot " + std::to_string(dot->idx));
            }
        }
        // Starting at i + 1 measures each pair once and never a line against itself: three lines
        // give 0-1, 0-2 and 1-2.
        for (size_t j = i + 1; j < lines.size(); ++j) {
            const Span& t = spans[j];
            if (t.a == nullptr || t.b == nullptr) continue;
            // The comparisons are strict, so boxes that share just a column or row are still
            // measured: columns 1 to 3 and 3 to 5 go on, 1 to 3 and 4 to 5 do not.
            if (t.minColumn > s.maxColumn || t.maxColumn < s.minColumn || t.minRow > s.maxRow || t.maxRow < s.minRow) continue;
            if (FigureGeometry::overlap(s.a->pos, s.b->pos, t.a->pos, t.b->pos)) {
                problems.push_back("lines " + lineName(*lines[i]) + " and " + lineName(*lines[j]) + " overlap");
            }
        }
    }
    return problems;
}

std::string LevelChecker::replaySolution(const LevelData& level) {
    const std::vector<int>& solution = level.getSolution();
    if (solution.empty()) return "the level has no stored solution";
    // Drawing a stroke changes the lines' pass counts and can change their states, so it runs on a
    // copy. The dots handed to the stroke must come from that copy too.
    LevelData copy(level);
    StrokeState stroke(copy);
    if (!stroke.begin(copy.findDotByIdx(solution.front()))) {
        return "the solution starts on the missing dot " + std::to_string(solution.front());
    }
    // Entry 0 was used by begin, so i is also the number of the move, counted from 1.
    for (size_t i = 1; i < solution.size(); ++i) {
        tDotData* next = copy.findDotByIdx(solution[i]);
        const tStrokeStep step = stroke.moveTo(next);
        if (step.outcome != STEP_ACCEPTED) {
            return "the solution's move " + std::to_string(i) + " to dot " + std::to_string(solution[i]) +
                   (step.outcome == STEP_REFUSED ? " is refused by the line's rules" : " has no usable line");
        }
    }
    // Accepted moves alone do not clear a level, as lines may be left undrawn. A solution of 5
    // dots makes 4 passes, hence size() - 1, which cannot wrap because an empty solution returned
    // earlier.
    if (!stroke.isComplete()) {
        return "the solution ends after " + std::to_string(solution.size() - 1) + " of " +
               std::to_string(copy.getEdgeCnt()) + " passes";
    }
    return {};
}

std::vector<std::string> LevelChecker::check(const LevelData& level) {
    std::vector<std::string> problems = findNumberingProblems(level);
    std::string validation = validate(level);
    if (validation != VALIDATION_OK) {
        // Drops the message's closing line feed so that the entry reads like the others; back()
        // needs a string that is not empty.
        if (!validation.empty() && validation.back() == '\n') validation.pop_back();
        problems.push_back("validation: " + validation);
    }
    for (std::string& p : findReadabilityProblems(level)) problems.push_back(std::move(p));
    if (std::string replay = replaySolution(level); !replay.empty()) problems.push_back(std::move(replay));
    return problems;
}
