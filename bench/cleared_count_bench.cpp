// The host's view of progress (NativeGame.getClearedLevelCnt): the shipped seasons' level counts
// summed. With the seasons the store keeps, a call costs a look at each season file's identity; the
// anchor is a plain read of the three season files (a call that parsed them would cost more).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/MyGame.h"
#include "engine/DiskFileSystem.h"
#include "engine/FileSystem.h"
#include "level/LevelModel.h"

namespace {

void installShippedAssets() {
    auto files = std::make_unique<engine::DiskFileSystem>(std::string(VORDA_SOURCE_DIR) + "/assets", "/tmp");
    files->addSearchPath("res");
    engine::FileSystem::install(std::move(files));
}

void BM_ClearedLevelCount(benchmark::State& state) {
    installShippedAssets();
    MyGame::setSeasonCleared(3);
    MyGame::setLevelCleared(0);
    int total = 0;
    for (auto _ : state) benchmark::DoNotOptimize(total = MyGame::getTotalClearedLevelCnt());
    state.counters["total"] = total;
    engine::FileSystem::install(nullptr);
}
BENCHMARK(BM_ClearedLevelCount);

void BM_ReadThreeSeasonFiles(benchmark::State& state) {
    installShippedAssets();
    for (auto _ : state) {
        size_t bytes = 0;
        for (int season = 1; season <= 3; ++season) {
            bytes += engine::FileSystem::current().readWholeFile(LevelModel::getSeasonFileName(season, false))->size();
        }
        benchmark::DoNotOptimize(bytes);
    }
    engine::FileSystem::install(nullptr);
}
BENCHMARK(BM_ReadThreeSeasonFiles);

}  // namespace
