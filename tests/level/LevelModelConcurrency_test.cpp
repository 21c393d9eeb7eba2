// Writers of one season in several processes at once: every level each of them adds is there
// afterwards, and a writer that cannot have the lock in time writes nothing.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "SeasonFiles.h"
#include "engine/FileLock.h"
#include "level/LevelImport.h"
#include "level/LevelModel.h"
#include "level/SeasonCache.h"

namespace {

// A level of writer `id`, number `n`: dots at cells id, 10 + n / 100 and 20 + n % 100.
LevelData writerLevel(int id, int n) {
    LevelData level;
    const int cells[] = {id, 10 + n / 100, 20 + n % 100};
    for (int i = 0; i < 3; ++i) {
        auto* dot = new tDotData();
        dot->idx = i;
        dot->pos = cells[i];
        level.addDot(dot);
    }
    return level;
}

std::pair<int, int> writerOf(const LevelData& level) {
    std::vector<int> cells;
    for (const auto& [pos, dot] : level.getDots()) cells.push_back(pos);
    if (cells.size() != 3) return {-1, -1};
    return {cells[0], (cells[1] - 10) * 100 + cells[2] - 20};
}

class LevelModelConcurrencyTest : public SeasonFilesTest {
protected:
    void TearDown() override {
        LevelModel::setEncipherOnSave(true);
        engine::FileLock::setDefaultWaitMsForTests(engine::FileLock::DEFAULT_WAIT_MS);
        SeasonFilesTest::TearDown();
    }

    // Runs `work(id)` in `writers` child processes that start together once all exist; true when
    // every child exited 0.
    template <typename Work>
    static bool runTogether(int writers, Work work) {
        int gate[2];
        if (::pipe(gate) != 0) return false;
        std::vector<pid_t> children;
        for (int id = 1; id <= writers; ++id) {
            const pid_t child = ::fork();
            if (child == 0) {
                ::close(gate[1]);
                char go = 0;
                // Blocks until the parent closes its end: every child is released at once.
                while (::read(gate[0], &go, 1) > 0) {
                }
                ::_exit(work(id) ? 0 : 1);
            }
            children.push_back(child);
        }
        ::close(gate[0]);
        ::close(gate[1]);
        bool allOk = true;
        for (const pid_t child : children) {
            int status = 0;
            allOk = ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0 && allOk;
        }
        return allOk;
    }

    // How often each (writer, number) is stored in custom season 1.
    static std::map<std::pair<int, int>, int> storedLevels() {
        std::map<std::pair<int, int>, int> seen;
        const int count = LevelModel::getLevelCnt(1, true);
        for (int number = 1; number <= count; ++number) {
            LevelData level;
            EXPECT_TRUE(LevelModel::loadLevelData(1, number, true, level)) << number;
            ++seen[writerOf(level)];
        }
        return seen;
    }
};

TEST_F(LevelModelConcurrencyTest, WritersInSeveralProcessesAtOnceLoseNoLevel) {
    constexpr int ROUNDS = 10;
    constexpr int WRITERS = 3;
    constexpr int EACH = 8;
    for (int round = 0; round < ROUNDS; ++round) {
        std::filesystem::remove(customPath(1));
        SeasonCache::clear();
        const bool ok = runTogether(WRITERS, [](int id) {
            for (int n = 0; n < EACH; ++n) {
                LevelModel::setEncipherOnSave(n % 2 == 0);
                LevelData level = writerLevel(id, n);
                // Each adds a level, as an editor's "+" does; the third also saves one again.
                const int number = LevelModel::appendLevelData(1, true, level);
                if (number == 0) return false;
                if (n == 2 && !LevelModel::saveLevelData(1, number, true, level)) return false;
            }
            return true;
        });
        ASSERT_TRUE(ok) << "round " << round;
        const auto seen = storedLevels();
        EXPECT_EQ(LevelModel::getLevelCnt(1, true), WRITERS * EACH) << "round " << round;
        for (int id = 1; id <= WRITERS; ++id) {
            for (int n = 0; n < EACH; ++n) {
                const auto found = seen.find({id, n});
                EXPECT_TRUE(found != seen.end() && found->second == 1) << "round " << round << " writer " << id << " level " << n;
            }
        }
        EXPECT_TRUE(strayFiles().empty());
    }
}

TEST_F(LevelModelConcurrencyTest, ImportsInSeveralProcessesAtOnceLoseNoLevel) {
    constexpr int ROUNDS = 10;
    constexpr int IMPORTERS = 3;
    constexpr int EACH = 5;
    std::vector<std::string> texts(IMPORTERS + 1);
    for (int id = 1; id <= IMPORTERS; ++id) {
        for (int n = 0; n < EACH; ++n) {
            LevelData level = writerLevel(id, n);
            texts[static_cast<size_t>(id)] += LevelModel::getLevelDataString(n + 1, level);
        }
    }
    for (int round = 0; round < ROUNDS; ++round) {
        std::filesystem::remove(customPath(1));
        SeasonCache::clear();
        const bool ok = runTogether(IMPORTERS, [&texts](int id) {
            return LevelImport::appendToCustomSeason(texts[static_cast<size_t>(id)], 1).imported == EACH;
        });
        ASSERT_TRUE(ok) << "round " << round;
        const auto seen = storedLevels();
        EXPECT_EQ(LevelModel::getLevelCnt(1, true), IMPORTERS * EACH) << "round " << round;
        EXPECT_EQ(seen.size(), static_cast<size_t>(IMPORTERS * EACH)) << "round " << round;
    }
}

// While another writer holds the lock, a save waits, then gives up with the reason and writes
// nothing; once the lock is free the same save goes through.
TEST_F(LevelModelConcurrencyTest, ASaveThatCannotHaveTheLockWritesNothing) {
    LevelData first = writerLevel(1, 0);
    ASSERT_EQ(LevelModel::appendLevelData(1, true, first), 1);
    const std::string before = readFile(customPath(1));
    engine::FileLock::setDefaultWaitMsForTests(50);
    LevelData second = writerLevel(2, 0);
    {
        engine::FileLock held(customPath(1));
        ASSERT_TRUE(held.locked()) << held.error();
        EXPECT_EQ(LevelModel::appendLevelData(1, true, second), 0);
        EXPECT_EQ(LevelModel::lastWriteError(), LevelModel::WriteError::Busy);
        EXPECT_NE(LevelModel::lastWriteErrorText().find("locked"), std::string::npos) << LevelModel::lastWriteErrorText();
        EXPECT_FALSE(LevelModel::deleteLevelData(1, 1, true));
        EXPECT_EQ(readFile(customPath(1)), before);
    }
    EXPECT_EQ(LevelModel::appendLevelData(1, true, second), 2);
}

}  // namespace
