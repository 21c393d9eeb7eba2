// Checking the built-in seasons: reading and deciphering every level of the three shipped files
// and running the full level check (validation, numbering, readability, replay of the solution).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "rules/LevelChecker.h"
#include "level/LevelModel.h"
#include "level/SeasonDocument.h"
#include "rules/StrokeSolver.h"

namespace {

std::string season(int number) {
    return std::string(VORDA_SOURCE_DIR) + "/assets/res/[level]rseason_" + std::to_string(number) + ".xml";
}

// Reads, parses and deciphers every built-in level, handing each to `use`; false when a season
// does not parse.
template <typename Use>
bool forEachBuiltInLevel(Use&& use) {
    for (int number = 1; number <= 3; ++number) {
        SeasonDocument document;
        if (document.load(season(number)) != SeasonDocument::State::Parsed) return false;
        const tSeason header = readSeasonHeader(document.doc());
        for (int level = 1; level <= header.level_cnt; ++level) {
            LevelData data;
            readLevelData(document.doc(), level, data, header.encription);
            use(data);
        }
    }
    return true;
}

void BM_CheckAllBuiltInLevels(benchmark::State& state) {
    size_t problems = 0;
    for (auto _ : state) {
        if (!forEachBuiltInLevel([&](const LevelData& data) { problems += LevelChecker::check(data).size(); })) {
            state.SkipWithError("a built-in season does not parse");
            return;
        }
    }
    if (problems != 0) state.SkipWithError("a built-in level fails the check");
    state.counters["levels"] = 450;
}
BENCHMARK(BM_CheckAllBuiltInLevels)->Unit(benchmark::kMillisecond);

// The floor of the check: the same three files read, parsed and every level deciphered, nothing
// checked.
void BM_ReadAllBuiltInLevels(benchmark::State& state) {
    size_t dots = 0;
    for (auto _ : state) {
        if (!forEachBuiltInLevel([&](const LevelData& data) { dots += data.getDots().size(); })) {
            state.SkipWithError("a built-in season does not parse");
            return;
        }
    }
    benchmark::DoNotOptimize(dots);
}
BENCHMARK(BM_ReadAllBuiltInLevels)->Unit(benchmark::kMillisecond);

// The readability test alone over every built-in level, read once.
void BM_ReadabilityOfAllBuiltInLevels(benchmark::State& state) {
    std::vector<std::unique_ptr<LevelData>> levels;
    forEachBuiltInLevel([&](const LevelData& data) { levels.push_back(std::make_unique<LevelData>(data)); });
    size_t problems = 0;
    for (auto _ : state) {
        for (const auto& level : levels) problems += LevelChecker::findReadabilityProblems(*level).size();
    }
    benchmark::DoNotOptimize(problems);
}
BENCHMARK(BM_ReadabilityOfAllBuiltInLevels)->Unit(benchmark::kMillisecond);

// The generator's measure of one of the largest levels (season 3's last).
void BM_MeasureLargestLevel(benchmark::State& state) {
    SeasonDocument document;
    document.load(season(3));
    const tSeason header = readSeasonHeader(document.doc());
    LevelData data;
    readLevelData(document.doc(), header.level_cnt, data, header.encription);
    for (auto _ : state) {
        StrokeSolver solver(data);
        benchmark::DoNotOptimize(solver.solve(200, 40000));
    }
}
BENCHMARK(BM_MeasureLargestLevel)->Unit(benchmark::kMillisecond);

}  // namespace
