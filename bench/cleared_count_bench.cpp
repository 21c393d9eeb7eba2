// The host's view of progress (NativeGame.getClearedLevelCnt): the shipped seasons' level counts
// summed. With the counts kept, a call costs a look at each season file's stamp; the anchor is a
// read of the three season files, which every call cost before.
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

void BM_ReadThreeSeasonCounts(benchmark::State& state) {
    installShippedAssets();
    for (auto _ : state) {
        int total = 0;
        for (int season = 1; season <= 3; ++season) {
            total += LevelModel::getLevelCntOfFile(LevelModel::getSeasonFileName(season, false));
        }
        benchmark::DoNotOptimize(total);
    }
    engine::FileSystem::install(nullptr);
}
BENCHMARK(BM_ReadThreeSeasonCounts);

}  // namespace
