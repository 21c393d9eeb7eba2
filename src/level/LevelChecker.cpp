/*
 * Collects what is wrong with a level as readable sentences; an empty list means no problem was
 * found. check() joins four passes: dot numbering and references, the rules of LevelValidator,
 * lines that run through dots or over each other, and a replay of the stored solution. A problem
 * in one pass does not stop the others, so one fault can be reported more than once. The level is
 * only read, since the replay works on a copy.
 */
#include "level/LevelChecker.h"

#include <string>

#include "level/FigureGeometry.h"
#include "level/LevelValidator.h"
#include "play/StrokeState.h"

namespace {

// Gives the ends in stored order, dot1 first, so a line from 3 to 7 reads 3-7.
std::string lineName(const tLineData& line) {
    return std::to_string(line.dot1) + "-" + std::to_string(line.dot2);
}

}  // namespace

std::string LevelChecker::validate(const LevelData& level) { return LevelValidator::validate(level); }

std::vector<std::string> LevelChecker::findNumberingProblems(const LevelData& level) {
    std::vector<std::string> problems;
    if (level.getDots().empty()) problems.push_back("the level has no dot");
    // The map yields dots in ascending cell order, and this counts the visits, not the last index
    // seen. Indices 0, 2, 3 therefore give two problems: 2 where 1 is expected and 3 where 2 is.
    int expected = 0;
    for (const auto& [pos, dot] : level.getDots()) {
        if (dot->idx != expected) {
            problems.push_back("dot in cell " + std::to_string(pos) + " has index " + std::to_string(dot->idx) +
                               ", expected " + std::to_string(expected) + " in cell order");
        }
        // 13 columns by 17 rows allow cells 0 to 220.
        if (pos < 0 || pos >= GRID_COLS * GRID_ROWS) {
            problems.push_back("dot " + std::to_string(dot->idx) + " stands outside the grid");
        }
        ++expected;
    }
    for (const tLineData* line : level.getLines()) {
        if (level.findDotByIdx(line->dot1) == nullptr || level.findDotByIdx(line->dot2) == nullptr) {
            problems.push_back("line " + lineName(*line) + " names a missing dot");
        } else if (line->dot1 == line->dot2) {
            problems.push_back("line " + lineName(*line) + " joins a dot to itself");
        }
    }
    for (int idx : level.getSolution()) {
        if (level.findDotByIdx(idx) == nullptr) {
            problems.push_back("solution names the missing dot " + std::to_string(idx));
            // One missing dot is reported; the rest of the solution is not looked at.
            break;
        }
    }
    return problems;
}

std::vector<std::string> LevelChecker::findReadabilityProblems(const LevelData& level) {
    std::vector<std::string> problems;
    const auto& lines = level.getLines();
    for (size_t i = 0; i < lines.size(); ++i) {
        const tDotData* a = level.findDotByIdx(lines[i]->dot1);
        const tDotData* b = level.findDotByIdx(lines[i]->dot2);
        // Without both ends there is no segment to test; findNumberingProblems reports such a
        // line.
        if (a == nullptr || b == nullptr) continue;
        for (const auto& [pos, dot] : level.getDots()) {
            if (dot == a || dot == b) continue;
            if (FigureGeometry::passesThrough(pos, a->pos, b->pos)) {
                problems.push_back("line " + lineName(*lines[i]) + " passes through dot " + std::to_string(dot->idx));
            }
        }
        // Starting after i tests each pair once and no line against itself.
        for (size_t j = i + 1; j < lines.size(); ++j) {
            const tDotData* c = level.findDotByIdx(lines[j]->dot1);
            const tDotData* d = level.findDotByIdx(lines[j]->dot2);
            if (c == nullptr || d == nullptr) continue;
            if (FigureGeometry::overlap(a->pos, b->pos, c->pos, d->pos)) {
                problems.push_back("lines " + lineName(*lines[i]) + " and " + lineName(*lines[j]) + " overlap");
            }
        }
    }
    return problems;
}

std::string LevelChecker::replaySolution(const LevelData& level) {
    const std::vector<int>& solution = level.getSolution();
    if (solution.empty()) return "the level has no stored solution";
    // The copy has its own records with pass counts at 0, so the dots handed to the stroke must be
    // looked up in it, not in the level.
    LevelData copy(level);
    StrokeState stroke(copy);
    if (!stroke.begin(copy.findDotByIdx(solution.front()))) {
        return "the solution starts on the missing dot " + std::to_string(solution.front());
    }
    for (size_t i = 1; i < solution.size(); ++i) {
        tDotData* next = copy.findDotByIdx(solution[i]);
        const tStrokeStep step = stroke.moveTo(next);
        if (step.outcome != STEP_ACCEPTED) {
            return "the solution's move " + std::to_string(i) + " to dot " + std::to_string(solution[i]) +
                   (step.outcome == STEP_REFUSED ? " is refused by the line's rules" : " has no usable line");
        }
    }
    if (!stroke.isComplete()) {
        // A solution of 6 dots makes 5 moves, hence the minus one.
        return "the solution ends after " + std::to_string(solution.size() - 1) + " of " +
               std::to_string(copy.getEdgeCnt()) + " passes";
    }
    return {};
}

std::vector<std::string> LevelChecker::check(const LevelData& level) {
    std::vector<std::string> problems = findNumberingProblems(level);
    std::string validation = validate(level);
    if (validation != VALIDATION_OK) {
        // Only one closing newline is dropped; the empty test comes first because back() needs a
        // character.
        if (!validation.empty() && validation.back() == '\n') validation.pop_back();
        problems.push_back("validation: " + validation);
    }
    for (std::string& p : findReadabilityProblems(level)) problems.push_back(std::move(p));
    if (std::string replay = replaySolution(level); !replay.empty()) problems.push_back(std::move(replay));
    return problems;
}
