// Cost of driving the stroke rules as a level solver does: every stroke of a level walked with
// moves and undos. Reports the moves per second and the heap allocations made per move.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "level/LevelData.h"
#include "rules/StrokeState.h"

namespace {
std::atomic<long> gAllocations{0};
}  // namespace

// The replaced global allocation functions count every allocation of the process. GCC takes the
// free() of a pointer from the replaced operator new for a mismatch; both sides use malloc/free.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    ++gAllocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

void addDot(LevelData& level, int idx, int type, int pos) {
    auto* dot = new tDotData;
    dot->idx = idx;
    dot->type = type;
    dot->pos = pos;
    level.addDot(dot);
}

void addLine(LevelData& level, int type, int dot1, int dot2, int status) {
    auto* line = new tLineData;
    line->type = type;
    line->dot1 = dot1;
    line->dot2 = dot2;
    line->status = status;
    if (!level.addLine(line)) delete line;
}

// A 3 x 4 lattice of dots joined to their neighbours, with a double line, a green dot with a
// direction line and a red dot with its O and X lines, so that every rule is exercised.
void buildLattice(LevelData& level) {
    const int cols = 3;
    const int rows = 4;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) addDot(level, r * cols + c, DOT_NORMAL, r * 2 * GRID_COLS + c * 2);
    level.findDotByIdx(4)->type = DOT_TRIGGER_DIR;
    level.findDotByIdx(7)->type = DOT_TRIGGER_PATH;
    addLine(level, LINE_DIRECTION, 4, 5, STATUS_FORWARD);
    addLine(level, LINE_OX, 7, 6, STATUS_PATH_O);
    addLine(level, LINE_OX, 7, 8, STATUS_PATH_X);
    addLine(level, LINE_DOUBLE, 0, 1, STATUS_BOTH_WAYS);
    // Two diagonals leave dots 0 and 5 as the only ends of odd degree, so complete strokes exist.
    addLine(level, LINE_NORMAL, 3, 7, STATUS_BOTH_WAYS);
    addLine(level, LINE_NORMAL, 6, 10, STATUS_BOTH_WAYS);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const int idx = r * cols + c;
            if (c + 1 < cols) addLine(level, LINE_NORMAL, idx, idx + 1, STATUS_BOTH_WAYS);
            if (r + 1 < rows) addLine(level, LINE_NORMAL, idx, idx + cols, STATUS_BOTH_WAYS);
        }
    }
}

void explore(StrokeState& stroke, std::vector<tDotData*>& dots, long& moves, long& complete) {
    if (stroke.isComplete()) {
        ++complete;
        return;
    }
    for (tDotData* next : dots) {
        if (stroke.moveTo(next).outcome != STEP_ACCEPTED) continue;
        ++moves;
        explore(stroke, dots, moves, complete);
        stroke.undo();
    }
}

void BM_EnumerateAllStrokes(benchmark::State& state) {
    LevelData level;
    buildLattice(level);
    std::vector<tDotData*> dots;
    for (const auto& [pos, dot] : level.getDots()) dots.push_back(dot);
    StrokeState stroke(level);
    long moves = 0;
    long complete = 0;
    long allocations = 0;
    for (auto _ : state) {
        complete = 0;
        const long before = gAllocations.load();
        for (tDotData* start : dots) {
            stroke.begin(start);
            explore(stroke, dots, moves, complete);
            stroke.undo();
        }
        allocations += gAllocations.load() - before;
        benchmark::DoNotOptimize(complete);
    }
    state.counters["moves/s"] = benchmark::Counter(static_cast<double>(moves), benchmark::Counter::kIsRate);
    state.counters["allocs/move"] = static_cast<double>(allocations) / static_cast<double>(moves);
    state.counters["strokes"] = static_cast<double>(complete);
}
BENCHMARK(BM_EnumerateAllStrokes)->Unit(benchmark::kMillisecond);

}  // namespace
