// The writers of the race runs (make race) and the check after each round.
//   race_writer write DIR ID COUNT START
//       waits until the file START exists, then adds COUNT levels of writer ID to custom season 1
//       in DIR (each numbered at save time, every third one saved again under the number it got)
//       and sets the settings key race.ID.N after each
//   race_writer text FILE ID COUNT
//       writes COUNT levels of writer ID as shared text, for `vorda-levels import`
//   race_writer check DIR ID:COUNT[:levels] ...
//       exits 0 when season 1 holds exactly the levels of every writer named, each once, and the
//       settings store every key of those not marked `:levels` (the importers, which set none)
// A level of writer ID, number N, has three dots, at cell ID, at cell 10 + N / 200 and at cell
// 20 + N % 200, so every level of a round is told apart by its dots alone.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/MyGame.h"
#include "engine/DiskFileSystem.h"
#include "engine/FileKeyValueStore.h"
#include "engine/FileSystem.h"
#include "level/LevelModel.h"

namespace {

namespace fs = std::filesystem;

constexpr int MAX_WRITER_ID = 9;
constexpr int MAX_COUNT = 2000;

LevelData raceLevel(int id, int number) {
    LevelData level;
    const int cells[] = {id, 10 + number / 200, 20 + number % 200};
    for (int i = 0; i < 3; ++i) {
        auto* dot = new tDotData();
        dot->idx = i;
        dot->pos = cells[i];
        level.addDot(dot);
    }
    for (int i = 0; i < 2; ++i) {
        auto* line = new tLineData();
        line->dot1 = i;
        line->dot2 = i + 1;
        level.addLine(line);
    }
    level.getSolution() = {0, 1, 2};
    return level;
}

// Which writer's level, and its number; false for a level that is no race level.
bool identify(const LevelData& level, int& id, int& number) {
    std::vector<int> cells;
    for (const auto& [pos, dot] : level.getDots()) cells.push_back(pos);
    if (cells.size() != 3 || cells[0] > MAX_WRITER_ID || cells[1] < 10 || cells[1] > 19 || cells[2] < 20) return false;
    id = cells[0];
    number = (cells[1] - 10) * 200 + (cells[2] - 20);
    return true;
}

bool parseInt(const char* text, int& out) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 0 || value > MAX_COUNT) return false;
    out = static_cast<int>(value);
    return true;
}

int write(const std::string& dir, int id, int count, const std::string& start) {
    engine::FileKeyValueStore store(dir);
    while (!fs::exists(start)) std::this_thread::sleep_for(std::chrono::microseconds(100));
    for (int n = 0; n < count; ++n) {
        MyGame::setSaveLevelEncriptionOn(n % 2 == 0);
        LevelData level = raceLevel(id, n);
        const int number = LevelModel::appendLevelData(1, true, level);
        if (number == 0) {
            std::fprintf(stderr, "race_writer %d: level %d not added: %s\n", id, n,
                         LevelModel::lastWriteErrorText().c_str());
            return 1;
        }
        if (n % 3 == 2 && !LevelModel::saveLevelData(1, number, true, level)) {
            std::fprintf(stderr, "race_writer %d: level %d not saved again as %d: %s\n", id, n, number,
                         LevelModel::lastWriteErrorText().c_str());
            return 1;
        }
        store.setInt("race." + std::to_string(id) + "." + std::to_string(n), n + 1);
        if (!store.isSaved()) {
            std::fprintf(stderr, "race_writer %d: settings not saved: %s\n", id, store.lastError().c_str());
            return 1;
        }
    }
    return 0;
}

int text(const std::string& file, int id, int count) {
    MyGame::setSaveLevelEncriptionOn(true);
    std::string shared;
    for (int n = 0; n < count; ++n) {
        LevelData level = raceLevel(id, n);
        shared += LevelModel::getLevelDataString(n + 1, level);
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << shared;
    return out ? 0 : 1;
}

int check(const std::string& dir, const std::vector<std::string>& writers) {
    std::map<int, int> expected;
    std::set<int> withSettings;
    for (const std::string& writer : writers) {
        int id = 0;
        int count = 0;
        const size_t colon = writer.find(':');
        if (colon == std::string::npos) return 2;
        const size_t second = writer.find(':', colon + 1);
        const std::string countText = writer.substr(colon + 1, second == std::string::npos ? std::string::npos : second - colon - 1);
        if (!parseInt(writer.substr(0, colon).c_str(), id) || id > MAX_WRITER_ID || !parseInt(countText.c_str(), count)) {
            return 2;
        }
        expected[id] = count;
        if (second == std::string::npos) withSettings.insert(id);
    }
    int lost = 0;
    int total = 0;
    for (const auto& [id, count] : expected) total += count;
    const int stored = LevelModel::getLevelCnt(1, true);
    std::map<std::pair<int, int>, int> seen;
    for (int number = 1; number <= stored; ++number) {
        LevelData level;
        int id = 0;
        int n = 0;
        if (!LevelModel::loadLevelData(1, number, true, level) || !identify(level, id, n)) {
            std::fprintf(stderr, "check: level %d is no race level\n", number);
            return 1;
        }
        ++seen[{id, n}];
    }
    for (const auto& [id, count] : expected) {
        for (int n = 0; n < count; ++n) {
            const int times = seen.count({id, n}) ? seen[{id, n}] : 0;
            if (times != 1) {
                std::fprintf(stderr, "check: level %d of writer %d stored %d times\n", n, id, times);
                ++lost;
            }
        }
    }
    if (stored != total) std::fprintf(stderr, "check: %d levels stored, %d written\n", stored, total);
    const engine::FileKeyValueStore store(dir);
    int lostKeys = 0;
    for (const int id : withSettings) {
        for (int n = 0; n < expected[id]; ++n) {
            if (store.getInt("race." + std::to_string(id) + "." + std::to_string(n), 0) != n + 1) ++lostKeys;
        }
    }
    if (lostKeys > 0) std::fprintf(stderr, "check: %d settings lost\n", lostKeys);
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().filename().string().find(".damaged") != std::string::npos) {
            std::fprintf(stderr, "check: %s was kept aside as damaged\n", entry.path().filename().c_str());
            return 1;
        }
    }
    std::printf("{\"levels\":%d,\"written\":%d,\"lost\":%d,\"settings_lost\":%d}\n", stored, total, lost, lostKeys);
    return lost == 0 && lostKeys == 0 && stored == total ? 0 : 1;
}

int usage() {
    std::fprintf(stderr, "usage: race_writer write DIR ID COUNT START | text FILE ID COUNT | check DIR ID:COUNT[:levels]...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return usage();
    const std::string command = argv[1];
    const std::string dir = argv[2];
    int id = 0;
    int count = 0;
    if (command == "text") {
        if (argc != 5 || !parseInt(argv[3], id) || id > MAX_WRITER_ID || !parseInt(argv[4], count)) return usage();
        return text(dir, id, count);
    }
    engine::FileSystem::install(std::make_unique<engine::DiskFileSystem>(dir, dir));
    if (command == "write") {
        if (argc != 6 || !parseInt(argv[3], id) || id > MAX_WRITER_ID || !parseInt(argv[4], count)) return usage();
        return write(dir, id, count, argv[5]);
    }
    if (command == "check") return check(dir, std::vector<std::string>(argv + 3, argv + argc));
    return usage();
}
