// Loading and saving one level of an enciphered custom season of 10, 150 and 999 levels (the most a
// season holds), as the editor and the play scene do, each beside its floor: the plain read of the
// file for a load, the replacement of a file of the same size (write, fsync, rename) for a save. The
// seasons live in a fresh directory under $TMPDIR (or VORDA_BENCH_DIR, to measure another disk),
// removed at exit.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>

#include "app/MyGame.h"
#include "engine/DiskFileSystem.h"
#include "level/LevelModel.h"
#include "util/AtomicFile.h"

namespace {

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

// One enciphered custom season of `levelCnt` levels (season number = level count), in a fresh
// directory shared by all sizes.
struct BenchSeason {
    int number = 0;
    std::string seasonPath;
    std::string seasonText;
};

// Never destroyed: the exit handler that removes the directory runs after the destructors of
// statics made later than its registration, so a function-local static path would be gone by then.
const std::filesystem::path& benchDir() {
    static const std::filesystem::path* const dir = [] {
        const char* chosen = std::getenv("VORDA_BENCH_DIR");
        const std::filesystem::path base = chosen != nullptr ? std::filesystem::path(chosen) : std::filesystem::temp_directory_path();
        std::string pattern = (base / "vorda-levelmodel-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        engine::FileSystem::install(std::make_unique<engine::DiskFileSystem>(pattern, pattern));
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(benchDir(), ec);
        });
        return new std::filesystem::path(pattern);
    }();
    return *dir;
}

const BenchSeason& season(int levelCnt) {
    static std::map<int, BenchSeason> made;
    auto found = made.find(levelCnt);
    if (found != made.end()) return found->second;
    benchDir();
    MyGame::setSaveLevelEncriptionOn(true);
    BenchSeason s;
    s.number = levelCnt;
    std::mt19937 random(20240601);
    std::string text;
    for (int i = 1; i <= levelCnt; ++i) {
        LevelData level = makeLevel(random);
        text += LevelModel::getLevelDataString(i, level);
    }
    s.seasonText = LevelModel::getSeasonStartString(tSeason(2, levelCnt, true, "bench", "", "")) + text +
                   LevelModel::getSeasonEndString();
    s.seasonPath = LevelModel::getSeasonFileName(s.number, true);
    if (!AtomicFile::replace(s.seasonPath, s.seasonText)) std::abort();
    return made.emplace(levelCnt, s).first->second;
}

// Floor of a load: the file read whole (open, size, read, close), nothing parsed.
void BM_ReadFloor(benchmark::State& state) {
    const BenchSeason& s = season(static_cast<int>(state.range(0)));
    std::string buffer;
    for (auto _ : state) {
        const int fd = ::open(s.seasonPath.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat info {};
        if (fd < 0 || ::fstat(fd, &info) != 0) state.SkipWithError("open failed");
        buffer.resize(static_cast<size_t>(info.st_size));
        if (::read(fd, buffer.data(), buffer.size()) != static_cast<ssize_t>(buffer.size())) state.SkipWithError("read failed");
        ::close(fd);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.counters["file_bytes"] = static_cast<double>(s.seasonText.size());
}

// One level loaded from the middle of the season, as the play scene and the editor do.
void BM_LoadLevel(benchmark::State& state) {
    const BenchSeason& s = season(static_cast<int>(state.range(0)));
    LevelData level;
    for (auto _ : state) {
        if (!LevelModel::loadLevelData(s.number, s.number / 2 + 1, true, level)) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(level.getDots().size());
    }
    state.counters["file_bytes"] = static_cast<double>(s.seasonText.size());
}

// A save and its floor run in turns, each benchmark timing only its own half, so that both meet
// the same file system. Creating the temporary file is most of a replacement's cost on ext4, and it
// grows with the files deleted in the last minutes (the inode allocator steps over them): a floor
// timed on its own, before the saves, would meet fewer of them.
struct SaveAndFloor {
    const BenchSeason& season;
    std::string floorPath;
    int level;
    LevelData data;

    explicit SaveAndFloor(int levelCnt)
        : season(::season(levelCnt)),
          floorPath((benchDir() / ("replace_" + std::to_string(levelCnt) + ".xml")).string()),
          level(levelCnt / 2 + 1) {
        LevelModel::loadLevelData(season.number, level, true, data);
    }
    bool replace() { return AtomicFile::replace(floorPath, season.seasonText); }
    bool save() { return LevelModel::saveLevelData(season.number, level, true, data); }
};

// Floor of a save: a file of the same size replaced (temporary file, write, fsync, rename, fsync
// of the directory).
void BM_ReplaceFloor(benchmark::State& state) {
    SaveAndFloor run(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        const bool saved = run.save();
        state.ResumeTiming();
        if (!saved || !run.replace()) state.SkipWithError("save or replace failed");
    }
}

// One level saved back into the middle of the season (the file keeps its size).
void BM_SaveLevel(benchmark::State& state) {
    SaveAndFloor run(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        const bool replaced = run.replace();
        state.ResumeTiming();
        if (!replaced || !run.save()) state.SkipWithError("save or replace failed");
    }
}

// Each size runs its floor right before its own figure, so the two meet the same disk and load
// (benchmarks run in the order they are registered).
#define LEVELMODEL_BENCH_SIZE(levels)                                                   \
    BENCHMARK(BM_ReadFloor)->Arg(levels)->Unit(benchmark::kMicrosecond);                \
    BENCHMARK(BM_LoadLevel)->Arg(levels)->Unit(benchmark::kMicrosecond);                \
    BENCHMARK(BM_ReplaceFloor)->Arg(levels)->Unit(benchmark::kMillisecond);             \
    BENCHMARK(BM_SaveLevel)->Arg(levels)->Unit(benchmark::kMillisecond)
LEVELMODEL_BENCH_SIZE(10);
LEVELMODEL_BENCH_SIZE(150);
LEVELMODEL_BENCH_SIZE(999);

}  // namespace
