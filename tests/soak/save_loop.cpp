// The writer that the kill-during-save runs interrupt, and the check that follows each kill.
//   save_loop DIR          saves custom season 1 (three levels, replaced in turn, in both forms)
//                          and the settings store in DIR, over and over, until it is killed
//   save_loop --check DIR  exits 0 when every file in DIR is whole: the season missing or holding
//                          one to three levels that all read, the settings store missing or read
//                          whole, and no file kept aside as damaged
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "app/MyGame.h"
#include "engine/DiskFileSystem.h"
#include "engine/FileKeyValueStore.h"
#include "engine/FileSystem.h"
#include "level/LevelModel.h"

namespace {

namespace fs = std::filesystem;

// Level n of the loop: n dots in a row from cell 14 + step, so each save differs from the last.
LevelData loopLevel(int dots, int step) {
    LevelData level;
    for (int i = 0; i < dots; ++i) {
        auto* dot = new tDotData();
        dot->idx = i;
        dot->pos = 14 + (step % 50) + i;
        level.addDot(dot);
    }
    for (int i = 0; i + 1 < dots; ++i) {
        auto* line = new tLineData();
        line->dot1 = i;
        line->dot2 = i + 1;
        level.addLine(line);
    }
    return level;
}

int saveForever(const std::string& dir) {
    engine::FileKeyValueStore store(dir);
    for (int step = 0;; ++step) {
        MyGame::setSaveLevelEncriptionOn(step % 2 == 0);
        const int count = LevelModel::getLevelCnt(1, true);
        const int level = count < 3 ? count + 1 : step % 3 + 1;
        LevelData data = loopLevel(level, step);
        if (step % 5 == 4) {
            LevelModel::saveLevelDataAll(1, true);
        } else if (!LevelModel::saveLevelData(1, level, true, data)) {
            std::fprintf(stderr, "save_loop: save %d failed\n", step);
            return 1;
        }
        store.setInt("gHighScore", step);
        store.setBool("gSpeakerOn", step % 2 == 0);
    }
}

int check(const std::string& dir) {
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.find(".damaged") != std::string::npos) {
            std::fprintf(stderr, "check: %s was kept aside as damaged\n", name.c_str());
            return 1;
        }
    }
    if (fs::exists(fs::path(dir) / "cseason_1.xml")) {
        const int count = LevelModel::getLevelCnt(1, true);
        if (count < 1 || count > 3) {
            std::fprintf(stderr, "check: the season holds %d levels\n", count);
            return 1;
        }
        for (int level = 1; level <= count; ++level) {
            LevelData data;
            if (!LevelModel::loadLevelData(1, level, true, data) || static_cast<int>(data.getDots().size()) != level) {
                std::fprintf(stderr, "check: level %d does not read as saved\n", level);
                return 1;
            }
        }
    }
    // The store is read from a copy, so that the temporary files beside it stay for the game's
    // start-up to remove.
    const fs::path file = fs::path(dir) / engine::FileKeyValueStore::DEFAULT_FILE_NAME;
    if (!fs::exists(file)) return 0;
    const fs::path copy = fs::path(dir + ".check");
    fs::create_directories(copy);
    fs::copy_file(file, copy / file.filename(), fs::copy_options::overwrite_existing);
    const bool whole = engine::FileKeyValueStore(copy.string()).loadState() == engine::FileKeyValueStore::LOAD_OK;
    fs::remove_all(copy);
    if (!whole) {
        std::fprintf(stderr, "check: the settings store does not read\n");
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const bool checking = argc == 3 && std::strcmp(argv[1], "--check") == 0;
    if (!checking && argc != 2) {
        std::fprintf(stderr, "usage: save_loop [--check] DIR\n");
        return 2;
    }
    const std::string dir = argv[argc - 1];
    engine::FileSystem::install(std::make_unique<engine::DiskFileSystem>(dir, dir));
    return checking ? check(dir) : saveForever(dir);
}
