// Today's levels: the generation of a whole day and of each of its five levels, beside the anchor
// of reading a built-in level (season 1 level 150, enciphered, from the assets on disk) and
// building its solver, which is what opening a built-in level costs before it is drawn. Days run
// over a rotating set of dates, so one unusual day does not stand for all. Run it on one core:
// `taskset -c N build/bench/daily_bench`.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "engine/DiskFileSystem.h"
#include "daily/DailyGenerator.h"
#include "daily/DailyKinds.h"
#include "level/LevelModel.h"
#include "rules/StrokeSolver.h"

namespace {

constexpr int DATE_CNT = 16;

DailyDate dateFor(int64_t iteration) {
    return DailyDate::parse("2027-01-01")->plusDays(iteration % DATE_CNT);
}

void BM_DailyDay(benchmark::State& state) {
    int64_t n = 0;
    for (auto _ : state) {
        DailyGenerator generator(dateFor(n++), DailyKinds::ALL);
        while (generator.step()) {
        }
        benchmark::DoNotOptimize(generator.levels().data());
        if (generator.hasFailed()) state.SkipWithError(generator.error().c_str());
    }
}
BENCHMARK(BM_DailyDay)->Unit(benchmark::kMillisecond)->Iterations(DATE_CNT);

// The time of the steps that build level `index` of the day (the others run untimed).
void BM_DailyLevel(benchmark::State& state) {
    const int index = static_cast<int>(state.range(0));
    int64_t n = 0;
    for (auto _ : state) {
        DailyGenerator generator(dateFor(n++), DailyKinds::ALL);
        double seconds = 0.0;
        bool more = true;
        while (more) {
            const bool timed = generator.levelInProgress() == index;
            const auto start = std::chrono::steady_clock::now();
            more = generator.step();
            if (timed) seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_DailyLevel)->DenseRange(0, DailyGenerator::LEVEL_CNT - 1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(DATE_CNT);

void BM_ReadBuiltinLevel(benchmark::State& state) {
    const std::string assets = std::string(VORDA_SOURCE_DIR) + "/assets";
    auto files = std::make_unique<engine::DiskFileSystem>(assets, assets);
    files->addSearchPath("res");
    engine::FileSystem::install(std::move(files));
    for (auto _ : state) {
        LevelData level;
        if (!LevelModel::loadLevelData(1, 150, false, level)) state.SkipWithError("season 1 level 150 does not load");
        StrokeSolver solver(level);
        benchmark::DoNotOptimize(&solver);
    }
    engine::FileSystem::install(nullptr);
}
BENCHMARK(BM_ReadBuiltinLevel)->Unit(benchmark::kMicrosecond);

}  // namespace
