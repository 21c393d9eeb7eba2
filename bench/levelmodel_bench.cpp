// Loading and saving one level of a 150-level enciphered custom season, as the editor and the play
// scene do: every call re-reads and re-parses the whole file, and a save re-enciphers every level and
// replaces the file (temporary file, fsync, rename). The season lives in a fresh directory under
// $TMPDIR (or VORDA_BENCH_DIR, to measure another disk).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "app/MyGame.h"
#include "engine/DiskFileSystem.h"
#include "level/CompMan.h"
#include "level/CryptoMan.h"
#include "level/LevelModel.h"
#include "util/AtomicFile.h"

namespace {

constexpr int kSeason = 1;
constexpr int kLevelCnt = 150;
constexpr int kLevel = 75;

// A level of 10 to 28 dots on distinct cells, joined along a path in cell order with a few chords;
// some lines double, one-side, direction or OX, some dots special, and a solution along the path.
LevelData makeLevel(std::mt19937& random) {
    LevelData level;
    const int dotCount = std::uniform_int_distribution<int>(10, 28)(random);
    std::vector<int> cells(GRID_COLS * GRID_ROWS);
    for (size_t i = 0; i < cells.size(); ++i) cells[i] = static_cast<int>(i);
    std::shuffle(cells.begin(), cells.end(), random);
    for (int i = 0; i < dotCount; ++i) {
        auto* dot = new tDotData();
        dot->idx = -1;
        dot->pos = cells[i];
        dot->type = random() % 6 == 0 ? static_cast<int>(random() % 4) : DOT_NORMAL;
        level.addDot(dot);
    }
    auto addLine = [&](int a, int b) {
        auto* line = new tLineData();
        line->dot1 = a;
        line->dot2 = b;
        line->type = static_cast<int>(random() % 5);
        line->status = line->type == LINE_DIRECTION ? 1 + static_cast<int>(random() % 2) : static_cast<int>(random() % 2);
        if (!level.addLine(line)) delete line;
    };
    for (int i = 0; i + 1 < dotCount; ++i) addLine(i, i + 1);
    for (int i = 0; i < dotCount / 3; ++i) addLine(static_cast<int>(random() % dotCount), static_cast<int>(random() % dotCount));
    for (int i = 0; i < dotCount; ++i) level.addSolution(i);
    for (int i = dotCount - 2; i >= 0; i -= 3) level.addSolution(i);
    return level;
}

struct BenchSeason {
    std::filesystem::path dir;
    std::string seasonPath;
    std::string seasonText;

    BenchSeason() {
        const char* chosen = std::getenv("VORDA_BENCH_DIR");
        const std::filesystem::path base = chosen != nullptr ? std::filesystem::path(chosen) : std::filesystem::temp_directory_path();
        std::string pattern = (base / "vorda-levelmodel-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        dir = pattern;
        engine::FileSystem::install(std::make_unique<engine::DiskFileSystem>(dir.string(), dir.string()));
        MyGame::setSaveLevelEncriptionOn(true);
        std::mt19937 random(20240601);
        std::string text;
        for (int i = 1; i <= kLevelCnt; ++i) {
            LevelData level = makeLevel(random);
            text += LevelModel::getLevelDataString(i, level);
        }
        seasonText = LevelModel::getSeasonStartString(tSeason(2, kLevelCnt, true, "bench", "", "")) + text +
                     LevelModel::getSeasonEndString();
        seasonPath = LevelModel::getSeasonFileName(kSeason, true);
        if (!AtomicFile::replace(seasonPath, seasonText)) std::abort();
    }
    ~BenchSeason() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

BenchSeason& season() {
    static BenchSeason instance;
    return instance;
}

void BM_LoadLevel(benchmark::State& state) {
    season();
    LevelData level;
    for (auto _ : state) {
        if (!LevelModel::loadLevelData(kSeason, kLevel, true, level)) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(level.getDots().size());
    }
    state.counters["file_bytes"] = static_cast<double>(season().seasonText.size());
}
BENCHMARK(BM_LoadLevel)->Unit(benchmark::kMicrosecond);

void BM_SaveLevel(benchmark::State& state) {
    season();
    LevelData level;
    LevelModel::loadLevelData(kSeason, kLevel, true, level);
    for (auto _ : state) {
        if (!LevelModel::saveLevelData(kSeason, kLevel, true, level)) state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_SaveLevel)->Unit(benchmark::kMillisecond);

// The codec's share of a save: every level of the season deciphered, decompressed, compressed and
// enciphered again, with no parsing and no file.
void BM_CodecShareOfASave(benchmark::State& state) {
    const BenchSeason& s = season();
    std::vector<std::string> ciphers;
    for (size_t at = s.seasonText.find("  <level-"); at != std::string::npos; at = s.seasonText.find("  <level-", at + 1)) {
        const size_t open = s.seasonText.find('>', at) + 1;
        ciphers.push_back(s.seasonText.substr(open, s.seasonText.find("</level-", open) - open));
    }
    for (auto _ : state) {
        for (const std::string& cipher : ciphers) {
            const std::string packet = CryptoMan::getPlainString(cipher);
            const std::string body = CompMan::uncompress(packet.data(), packet.size());
            const std::string again = CompMan::compress(body.data(), body.size());
            benchmark::DoNotOptimize(CryptoMan::getCipherString(again));
        }
    }
    state.counters["levels"] = static_cast<double>(ciphers.size());
}
BENCHMARK(BM_CodecShareOfASave)->Unit(benchmark::kMillisecond);

// The file replacement alone, with its fsync: what a save pays beyond re-enciphering the levels.
void BM_ReplaceSeasonFileWithFsync(benchmark::State& state) {
    const BenchSeason& s = season();
    const std::string path = (s.dir / "replace.xml").string();
    for (auto _ : state) {
        if (!AtomicFile::replace(path, s.seasonText)) state.SkipWithError("replace failed");
    }
}
BENCHMARK(BM_ReplaceSeasonFileWithFsync)->Unit(benchmark::kMillisecond);

// The same steps without the two fsyncs, to show what they cost.
void BM_ReplaceSeasonFileWithoutFsync(benchmark::State& state) {
    const BenchSeason& s = season();
    const std::string path = (s.dir / "replace.xml").string();
    const std::string temp = path + ".tmp";
    for (auto _ : state) {
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd < 0 || ::write(fd, s.seasonText.data(), s.seasonText.size()) != static_cast<ssize_t>(s.seasonText.size())) {
            state.SkipWithError("write failed");
        }
        ::close(fd);
        ::rename(temp.c_str(), path.c_str());
    }
}
BENCHMARK(BM_ReplaceSeasonFileWithoutFsync)->Unit(benchmark::kMillisecond);

}  // namespace
