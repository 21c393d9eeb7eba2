#include "level/LevelChecker.h"

#include <string>

#include "level/FigureGeometry.h"
#include "play/StrokeState.h"

namespace {

std::string lineName(const tLineData& line) {
    return std::to_string(line.dot1) + "-" + std::to_string(line.dot2);
}

}  // namespace

std::string LevelChecker::validate(const LevelData& level) {
    for (const auto& [pos, dot] : level.getDots()) {
        switch (dot->type) {
            case DOT_WARP:
                if (level.findAnyLineByDotIdxAndLineType(dot->idx, LINE_WARP) == nullptr) {
                    return "The yellow dot shoud have one or more yellow line\n";
                }
                break;
            case DOT_TRIGGER_DIR:
                if (level.findStartLineByDotIdxAndLineType(dot->idx, LINE_DIRECTION) == nullptr) {
                    return "The green dot shoud have one or more green line\n";
                }
                break;
            case DOT_TRIGGER_PATH: {
                int counted = 0, open = 0, closed = 0;
                for (const tLineData* line : level.getLines()) {
                    if (line->type != LINE_OX || line->dot1 != dot->idx) continue;
                    if (line->status == STATUS_PATH_O) ++open;
                    if (line->status == STATUS_PATH_X) ++closed;
                    if (line->status == STATUS_PATH_O || line->status == STATUS_PATH_X) ++counted;
                }
                if (counted != 2 || open < 1 || closed < 1) return "The red dot shoud have a O-line and a X-line\n";
                break;
            }
            default:
                break;
        }
    }
    for (const tLineData* line : level.getLines()) {
        if (line->dot1 < 0 && line->dot2 < 0) return "The line shoud connected with two dots\n";
        if ((line->type == LINE_NORMAL || line->type == LINE_DOUBLE) && line->status == 2) {
            return "The cyan or red line in the direction of the arrow should not face the direction of the inside\n";
        }
        if (line->type == LINE_WARP) {
            const tDotData* a = level.findDotByIdx(line->dot1);
            const tDotData* b = level.findDotByIdx(line->dot2);
            if (a == nullptr || b == nullptr || a->type != DOT_WARP || b->type != DOT_WARP) {
                return "The yellow line must connected with two yellow dots\n";
            }
            if (line->status == 2) {
                return "The yellow line in the direction of the arrow should not face the direction of the inside\n";
            }
        }
        if (line->type == LINE_OX) {
            const tDotData* trigger = level.findDotByIdx(line->dot1);
            if (trigger == nullptr || trigger->type != DOT_TRIGGER_PATH) {
                return "OX-line should be drawn, starting with a red dot\n";
            }
        }
    }
    return VALIDATION_OK;
}

std::vector<std::string> LevelChecker::findNumberingProblems(const LevelData& level) {
    std::vector<std::string> problems;
    if (level.getDots().empty()) problems.push_back("the level has no dot");
    int expected = 0;
    for (const auto& [pos, dot] : level.getDots()) {
        if (dot->idx != expected) {
            problems.push_back("dot in cell " + std::to_string(pos) + " has index " + std::to_string(dot->idx) +
                               ", expected " + std::to_string(expected) + " in cell order");
        }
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
        if (a == nullptr || b == nullptr) continue;
        for (const auto& [pos, dot] : level.getDots()) {
            if (dot == a || dot == b) continue;
            if (FigureGeometry::passesThrough(pos, a->pos, b->pos)) {
                problems.push_back("line " + lineName(*lines[i]) + " passes through dot " + std::to_string(dot->idx));
            }
        }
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
        return "the solution ends after " + std::to_string(solution.size() - 1) + " of " +
               std::to_string(copy.getEdgeCnt()) + " passes";
    }
    return {};
}

std::vector<std::string> LevelChecker::check(const LevelData& level) {
    std::vector<std::string> problems = findNumberingProblems(level);
    std::string validation = validate(level);
    if (validation != VALIDATION_OK) {
        if (!validation.empty() && validation.back() == '\n') validation.pop_back();
        problems.push_back("validation: " + validation);
    }
    for (std::string& p : findReadabilityProblems(level)) problems.push_back(std::move(p));
    if (std::string replay = replaySolution(level); !replay.empty()) problems.push_back(std::move(replay));
    return problems;
}
