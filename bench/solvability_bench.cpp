// The editor's solvability check: one slice of the sliced search (what a frame spends on it) and a
// whole check, on the largest levels of seasons 1 and 2 without their stored solutions.
#include <benchmark/benchmark.h>

#include <string>

#include "level/LevelModel.h"
#include "rules/SolvabilityCheck.h"

namespace {

LevelData withoutSolution(int season, int level) {
    LevelData data;
    LevelModel::loadLevelDataFromFile(
        std::string(VORDA_SOURCE_DIR) + "/assets/res/[level]rseason_" + std::to_string(season) + ".xml", level, data);
    data.getSolution().clear();
    return data;
}

// One frame's slice, from the start of a fresh check.
void BM_OneSlice(benchmark::State& state) {
    const LevelData level = withoutSolution(2, 150);
    for (auto _ : state) {
        SolvabilityCheck check(level);
        benchmark::DoNotOptimize(check.advance());
    }
}
BENCHMARK(BM_OneSlice)->Unit(benchmark::kMillisecond);

// The whole check, slice after slice, and the number of frames it spreads over.
void BM_WholeCheck(benchmark::State& state) {
    const LevelData level = withoutSolution(static_cast<int>(state.range(0)), 150);
    int slices = 0;
    for (auto _ : state) {
        SolvabilityCheck check(level);
        slices = 1;
        while (check.advance() == SolvabilityCheck::STATUS_CHECKING) ++slices;
        if (check.status() != SolvabilityCheck::STATUS_STALE) state.SkipWithError("no stroke found");
    }
    state.counters["slices"] = slices;
}
BENCHMARK(BM_WholeCheck)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
