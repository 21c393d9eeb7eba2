// Cost of following the finger between two touch events (StrokeTracer::nextStop, asked once or
// more per move event) beside the plain hit test of one touch point that each resampled step cost
// before (StrokeRules::reachableDot), on a level of the shipped kind and on a dense custom level.

#include <benchmark/benchmark.h>

#include "level/LevelData.h"
#include "level/LevelGrid.h"
#include "rules/StrokeRules.h"
#include "rules/StrokeTracer.h"

namespace {

void addDot(LevelData& level, int idx, int pos) {
    auto* dot = new tDotData;
    dot->idx = idx;
    dot->type = DOT_NORMAL;
    dot->pos = pos;
    level.addDot(dot);
}

void addLine(LevelData& level, int dot1, int dot2) {
    auto* line = new tLineData;
    line->type = LINE_NORMAL;
    line->dot1 = dot1;
    line->dot2 = dot2;
    if (!level.addLine(line)) delete line;
}

// `side` x `side` dots on every other cell; `everyPair` joins each dot to every other, else to its
// neighbours across, down and on the diagonal.
LevelData lattice(int side, bool everyPair) {
    LevelData level;
    for (int r = 0; r < side; ++r)
        for (int c = 0; c < side; ++c) addDot(level, r * side + c, (2 + 2 * r) * GRID_COLS + 1 + 2 * c);
    const int n = side * side;
    for (int a = 0; a < n; ++a) {
        for (int b = a + 1; b < n; ++b) {
            const int dr = b / side - a / side;
            const int dc = b % side - a % side;
            if (everyPair || (dr <= 1 && dc >= -1 && dc <= 1 && (dr == 1 || dc == 1))) addLine(level, a, b);
        }
    }
    return level;
}

// One event of a fast swipe that cuts the corner at the dot below dot 1 (down from dot 1, then
// right), 0.6 of the way down and 0.4 of the way on: the bend search has to find it.
tFingerWay cornerCut() {
    const engine::Vec2 a = LevelGrid::cellPoint(2 * GRID_COLS + 3);
    const engine::Vec2 bend = LevelGrid::cellPoint(4 * GRID_COLS + 3);
    const engine::Vec2 after = LevelGrid::cellPoint(4 * GRID_COLS + 5);
    const engine::Vec2 from = a + (bend - a) * 0.6f;
    return {a, (from - a).length(), from, bend + (after - bend) * 0.4f};
}

void BM_HitTestOfOnePoint(benchmark::State& state) {
    LevelData level = lattice(static_cast<int>(state.range(0)), state.range(1) != 0);
    const tDotData* current = level.findDotByIdx(1);
    const tFingerWay way = cornerCut();
    for (auto _ : state) benchmark::DoNotOptimize(StrokeRules::reachableDot(level, current, way.to, 1.0f));
    state.counters["lines"] = static_cast<double>(level.getLines().size());
}

void BM_NextStopOfOneEvent(benchmark::State& state) {
    LevelData level = lattice(static_cast<int>(state.range(0)), state.range(1) != 0);
    const tDotData* current = level.findDotByIdx(1);
    const tFingerWay way = cornerCut();
    const tDotData* bend = level.findDotByIdx(static_cast<int>(state.range(0)) + 1);
    if (StrokeTracer::nextStop(level, current, way, 1.0f).dot != bend) state.SkipWithError("the bend is not found");
    for (auto _ : state) benchmark::DoNotOptimize(StrokeTracer::nextStop(level, current, way, 1.0f));
    state.counters["lines"] = static_cast<double>(level.getLines().size());
}

}  // namespace

// 5 x 5 dots with neighbour lines (about the shipped levels' size), and 7 x 7 with every pair.
BENCHMARK(BM_HitTestOfOnePoint)->Args({5, 0})->Args({7, 1});
BENCHMARK(BM_NextStopOfOneEvent)->Args({5, 0})->Args({7, 1});
