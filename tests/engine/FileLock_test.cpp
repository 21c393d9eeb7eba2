#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/FileLock.h"

namespace {

namespace fs = std::filesystem;
using engine::FileLock;

class FileLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "vorda-lock-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path dir;
};

// Two locks of one target exclude each other within one process too; the one that waits in vain
// says so, and the lock is free again once its holder is gone.
TEST_F(FileLockTest, ASecondLockWaitsInVainUntilTheFirstIsGone) {
    const std::string target = (dir / "cseason_1.xml").string();
    {
        FileLock first(target);
        ASSERT_TRUE(first.locked()) << first.error();
        EXPECT_TRUE(fs::exists(FileLock::lockPathOf(target)));
        FileLock second(target, 30);
        EXPECT_FALSE(second.locked());
        EXPECT_NE(second.error().find("locked for more than 30 ms"), std::string::npos) << second.error();
        FileLock other((dir / "cseason_2.xml").string(), 30);
        EXPECT_TRUE(other.locked()) << other.error();
    }
    FileLock again(target, 30);
    EXPECT_TRUE(again.locked()) << again.error();
}

TEST_F(FileLockTest, ALockFileThatCannotBeMadeIsAClearError) {
    FileLock lock((dir / "missing-dir" / "settings.kv").string(), 30);
    EXPECT_FALSE(lock.locked());
    EXPECT_NE(lock.error().find("cannot create the lock file"), std::string::npos) << lock.error();
}

// A FIFO in the target's place is never replaced as a whole: no lock file is made beside it.
TEST_F(FileLockTest, NoLockFileBesideATargetThatIsNoRegularFile) {
    const std::string fifo = (dir / "out.xml").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    FileLock lock(fifo, 30);
    EXPECT_TRUE(lock.locked());
    EXPECT_FALSE(fs::exists(FileLock::lockPathOf(fifo)));
}

}  // namespace
