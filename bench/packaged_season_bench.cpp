// Loading one level of a built-in season on the phone, where the season is a packaged asset (no
// file on disk) that the host reads: the level from the middle of each shipped season, beside its
// floor, the copy of the season's bytes that the host's file utilities hand out for every read.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/FileSystem.h"
#include "host/phone/HostFileSystem.h"
#include "host/phone/HostPlatform.h"
#include "level/LevelModel.h"

namespace {

// A host that packages the shipped assets and offers no other service.
class ShippedAssetsPlatform : public HostPlatform {
public:
    std::optional<std::string> readAsset(const std::string& path) override {
        std::ifstream in(std::string(VORDA_SOURCE_DIR) + "/assets/" + path, std::ios::binary);
        if (!in) return std::nullopt;
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    std::optional<TextImage> renderText(const std::string&, const std::string&, float, int, int, int, int) override {
        return std::nullopt;
    }
    void preloadEffect(const std::string&) override {}
    int playEffect(const std::string&, bool, float, float, float) override { return -1; }
    void stopEffect(int) override {}
    void pauseMusic() override {}
    void resumeMusic() override {}
    void finishGame() override {}
};

void installPackagedAssets() {
    static ShippedAssetsPlatform platform;
    auto files = std::make_unique<HostFileSystem>(platform, std::filesystem::temp_directory_path().string());
    files->addSearchPath("res");
    engine::FileSystem::install(std::move(files));
}

void BM_PackagedSeasonCopyFloor(benchmark::State& state) {
    installPackagedAssets();
    const std::string name = LevelModel::getSeasonFileName(static_cast<int>(state.range(0)), false);
    size_t bytes = 0;
    for (auto _ : state) {
        std::optional<std::string> season = engine::FileSystem::current().readWholeFile(name);
        if (!season) state.SkipWithError("no such asset");
        bytes = season ? season->size() : 0;
        benchmark::DoNotOptimize(season);
    }
    state.counters["file_bytes"] = static_cast<double>(bytes);
    engine::FileSystem::install(nullptr);
}
BENCHMARK(BM_PackagedSeasonCopyFloor)->DenseRange(1, 3)->Unit(benchmark::kMicrosecond);

void BM_PackagedSeasonLoadLevel(benchmark::State& state) {
    installPackagedAssets();
    const int season = static_cast<int>(state.range(0));
    const int level = LevelModel::getLevelCnt(season, false) / 2 + 1;
    LevelData data;
    for (auto _ : state) {
        if (!LevelModel::loadLevelData(season, level, false, data)) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(data.getDots().size());
    }
    engine::FileSystem::install(nullptr);
}
BENCHMARK(BM_PackagedSeasonLoadLevel)->DenseRange(1, 3)->Unit(benchmark::kMicrosecond);

}  // namespace
