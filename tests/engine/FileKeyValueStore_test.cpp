#include "support/ScopedEngineServices.h"
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/DiskFileSystem.h"
#include "engine/FileKeyValueStore.h"
#include "engine/FileLock.h"
#include "engine/KeyValueStore.h"

namespace {

namespace fs = std::filesystem;
using engine::FileKeyValueStore;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void writeFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

class FileKeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "vorda-kv-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        engine::KeyValueStore::setSaveFailureHandler(nullptr);
        engine::FileLock::setDefaultWaitMsForTests(engine::FileLock::DEFAULT_WAIT_MS);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path file() const { return dir / FileKeyValueStore::DEFAULT_FILE_NAME; }
    // Every name in the directory but the writers' lock file, to see that no temporary file is
    // left behind.
    std::vector<std::string> listing() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir)) {
            if (entry.path().filename() != "settings.kv.lock") names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir;
};

TEST_F(FileKeyValueStoreTest, MissingFileReadsAsEmpty) {
    FileKeyValueStore store(dir.string());
    EXPECT_EQ(store.loadState(), FileKeyValueStore::LOAD_MISSING);
    EXPECT_TRUE(store.getBool("gSpeakerOn", true));
    EXPECT_EQ(store.getInt("gHeldStarPoint", 900), 900);
    EXPECT_TRUE(store.entries().empty());
}

TEST_F(FileKeyValueStoreTest, ValuesSurviveANewInstance) {
    const std::string oddKey = "a key with spaces\nand %25 and \xE2\x98\x85";
    {
        FileKeyValueStore store(dir.string());
        store.setBool("gSpeakerOn", false);
        store.setBool("gVibratorOn", true);
        store.setInt("gHighScore", INT_MAX);
        store.setInt("gLevelCleared", INT_MIN);
        store.setInt("gHeldStarPoint", 900);
        store.setInt("gHeldStarPoint", 120);  // the latest value wins
        store.setInt(oddKey, 7);
        EXPECT_TRUE(store.isSaved());
    }
    FileKeyValueStore store(dir.string());
    EXPECT_EQ(store.loadState(), FileKeyValueStore::LOAD_OK);
    EXPECT_FALSE(store.getBool("gSpeakerOn", true));
    EXPECT_TRUE(store.getBool("gVibratorOn", false));
    EXPECT_EQ(store.getInt("gHighScore", 0), INT_MAX);
    EXPECT_EQ(store.getInt("gLevelCleared", 0), INT_MIN);
    EXPECT_EQ(store.getInt("gHeldStarPoint", 0), 120);
    EXPECT_EQ(store.getInt(oddKey, 0), 7);
    EXPECT_EQ(store.entries().at("gSpeakerOn"), "false");
    EXPECT_EQ(store.entries().at("gHighScore"), std::to_string(INT_MAX));
    EXPECT_EQ(listing(), std::vector<std::string>{FileKeyValueStore::DEFAULT_FILE_NAME});
}

TEST_F(FileKeyValueStoreTest, DefaultDirectoryIsTheWritableDirectory) {
    {
        ScopedEngineServices services;
        services.setFiles(std::make_unique<engine::DiskFileSystem>(dir.string(), (dir / "data").string()));
        FileKeyValueStore store;
        store.setInt("gSeasonCleared", 2);
    }
    EXPECT_EQ(FileKeyValueStore((dir / "data").string()).getInt("gSeasonCleared", 0), 2);
}

TEST_F(FileKeyValueStoreTest, AnUnchangedValueDoesNotRewriteTheFile) {
    FileKeyValueStore store(dir.string());
    store.setInt("gHighScore", 5);
    struct stat before {};
    ASSERT_EQ(::stat(file().c_str(), &before), 0);
    store.setInt("gHighScore", 5);
    struct stat after {};
    ASSERT_EQ(::stat(file().c_str(), &after), 0);
    EXPECT_EQ(before.st_ino, after.st_ino);  // each write renames a new file into place
    store.setInt("gHighScore", 6);
    ASSERT_EQ(::stat(file().c_str(), &after), 0);
    EXPECT_NE(before.st_ino, after.st_ino);
}

// Damage of many kinds reads as an empty store; the damaged file is kept aside, each under a name
// of its own (an earlier copy is never overwritten), and the next change writes a sound file again.
TEST_F(FileKeyValueStoreTest, DamagedFileReadsAsEmptyAndIsKeptAside) {
    std::string good;
    {
        FileKeyValueStore store(dir.string());
        store.setInt("gHighScore", 42);
        store.setBool("gSpeakerOn", false);
        good = readFile(file());
    }
    std::string flipped = good;
    flipped[flipped.find("42")] = '4' + 1;
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"empty", ""},
        {"truncated", good.substr(0, good.size() - 5)},
        {"without its end line", good.substr(0, good.find("end"))},
        {"a changed value", flipped},
        {"garbage", std::string("\x00\xff\x13 binary\n", 11)},
        {"another format", "gHighScore=42\n"},
        {"appended text", good + "int gHighScore 9\n"},
    };
    int copy = 0;
    for (const Case& c : cases) {
        writeFile(file(), c.text);
        const std::string copyName = ++copy == 1 ? "settings.kv.damaged" : "settings.kv.damaged-" + std::to_string(copy);
        {
            FileKeyValueStore store(dir.string());
            EXPECT_EQ(store.loadState(), FileKeyValueStore::LOAD_DAMAGED) << c.what;
            EXPECT_TRUE(store.entries().empty()) << c.what;
            EXPECT_EQ(store.getInt("gHighScore", -1), -1) << c.what;
            EXPECT_EQ(readFile(dir / copyName), c.text) << c.what;
            store.setInt("gLevelCleared", 3);
        }
        FileKeyValueStore reread(dir.string());
        EXPECT_EQ(reread.loadState(), FileKeyValueStore::LOAD_OK) << c.what;
        EXPECT_EQ(reread.getInt("gLevelCleared", 0), 3) << c.what;
    }
    // Every copy is still the damaged file it was.
    copy = 0;
    for (const Case& c : cases) {
        const std::string copyName = ++copy == 1 ? "settings.kv.damaged" : "settings.kv.damaged-" + std::to_string(copy);
        EXPECT_EQ(readFile(dir / copyName), c.text) << c.what;
    }
}

TEST_F(FileKeyValueStoreTest, ANodeThatIsNoRegularFileInPlaceOfTheFileReadsAsEmptyAndIsNeverReplaced) {
    // A directory, a FIFO, and a link to a FIFO: each reads as empty (a FIFO without a writer would
    // block a read), and a change is not saved over it; the node is left as it was.
    const fs::path fifo = dir / "elsewhere.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        const char* name;
        std::function<void()> make;
        fs::file_type type;
    };
    for (const Case& c : {Case{"directory", [&] { fs::create_directory(file()); }, fs::file_type::directory},
                          Case{"FIFO", [&] { ASSERT_EQ(::mkfifo(file().c_str(), 0600), 0); }, fs::file_type::fifo},
                          Case{"link to a FIFO", [&] { fs::create_symlink(fifo, file()); }, fs::file_type::symlink}}) {
        SCOPED_TRACE(c.name);
        c.make();
        {
            FileKeyValueStore store(dir.string());
            EXPECT_EQ(store.loadState(), FileKeyValueStore::LOAD_DAMAGED);
            EXPECT_EQ(store.getInt("gHighScore", 1), 1);
            store.setInt("gHighScore", 2);
            EXPECT_FALSE(store.isSaved());
        }
        EXPECT_EQ(fs::symlink_status(file()).type(), c.type);
        EXPECT_EQ(fs::status(fifo).type(), fs::file_type::fifo);
        fs::remove(file());
    }
}

// The writable directory replaced by a regular file: no temporary file can be made, so the write
// fails; the old file stays as it was, and the next write once the directory is back holds every
// value, also the one that failed.
TEST_F(FileKeyValueStoreTest, FailedWriteKeepsTheOldFile) {
    const fs::path storeDir = dir / "data";
    const fs::path movedDir = dir / "moved";
    FileKeyValueStore store(storeDir.string());
    store.setInt("gHighScore", 10);
    const std::string before = readFile(storeDir / FileKeyValueStore::DEFAULT_FILE_NAME);

    fs::rename(storeDir, movedDir);
    writeFile(storeDir, "not a directory");
    store.setInt("gHighScore", 20);
    EXPECT_FALSE(store.isSaved());
    EXPECT_EQ(store.getInt("gHighScore", 0), 20);  // memory keeps the new value
    fs::remove(storeDir);
    fs::rename(movedDir, storeDir);

    EXPECT_EQ(readFile(storeDir / FileKeyValueStore::DEFAULT_FILE_NAME), before);
    EXPECT_EQ(FileKeyValueStore(storeDir.string()).getInt("gHighScore", 0), 10);

    store.setBool("gSpeakerOn", false);
    EXPECT_TRUE(store.isSaved());
    FileKeyValueStore reread(storeDir.string());
    EXPECT_EQ(reread.getInt("gHighScore", 0), 20);
    EXPECT_FALSE(reread.getBool("gSpeakerOn", true));
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(storeDir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{FileKeyValueStore::DEFAULT_FILE_NAME, "settings.kv.lock"}));
}

// Temporary files of writes that a killed process cut short: removed when the store is made and
// before each write, and nothing but those.
TEST_F(FileKeyValueStoreTest, StaleTemporaryFilesAreRemovedAndNothingElse) {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    const std::string dead = std::to_string(child);
    const std::string first = ".settings.kv.tmp-" + dead + "-1";
    const std::vector<std::string> kept = {".settings.kv.tmp-1-4", "settings.kv.backup", ".settings.kv.tmp-x-1",
                                           ".other.kv.tmp-" + dead + "-1", "settings.kv.damaged"};
    writeFile(dir / first, "vorda-kv 1\n");
    for (const auto& name : kept) writeFile(dir / name, "keep");

    FileKeyValueStore store(dir.string());
    EXPECT_FALSE(fs::exists(dir / first));
    const std::string second = ".settings.kv.tmp-" + dead + "-2";
    writeFile(dir / second, "vorda-kv 1\n");
    store.setInt("gHighScore", 5);
    EXPECT_FALSE(fs::exists(dir / second));
    for (const auto& name : kept) EXPECT_EQ(readFile(dir / name), "keep") << name;
    EXPECT_EQ(FileKeyValueStore(dir.string()).getInt("gHighScore", 0), 5);
}

// Two windows of the game: a setting changed in one does not wipe the progress the other made,
// though the first never saw that progress.
TEST_F(FileKeyValueStoreTest, AChangeInOneStoreKeepsWhatAnotherStoreWrote) {
    FileKeyValueStore first(dir.string());
    FileKeyValueStore second(dir.string());
    second.setInt("gLevelCleared", 12);
    second.setInt("gHighScore", 300);
    first.setBool("gSpeakerOn", false);
    first.setInt("gHighScore", 200);  // changed in both: the later write wins
    FileKeyValueStore reread(dir.string());
    EXPECT_EQ(reread.getInt("gLevelCleared", 0), 12);
    EXPECT_FALSE(reread.getBool("gSpeakerOn", true));
    EXPECT_EQ(reread.getInt("gHighScore", 0), 200);
    // An unchanged value is not written again over what the other store wrote since.
    second.setInt("gLevelCleared", 13);
    first.setInt("gLevelCleared", 0);
    first.setInt("gLevelCleared", 0);
    EXPECT_EQ(FileKeyValueStore(dir.string()).getInt("gLevelCleared", -1), 0);
}

// Stores in several processes writing at the same moment, many rounds: no key is lost.
TEST_F(FileKeyValueStoreTest, StoresInSeveralProcessesAtOnceLoseNoKey) {
    constexpr int ROUNDS = 10;
    constexpr int WRITERS = 3;
    constexpr int KEYS = 15;
    for (int round = 0; round < ROUNDS; ++round) {
        fs::remove(file());
        int gate[2];
        ASSERT_EQ(::pipe(gate), 0);
        std::vector<pid_t> children;
        for (int id = 0; id < WRITERS; ++id) {
            const pid_t child = ::fork();
            if (child == 0) {
                ::close(gate[1]);
                char go = 0;
                while (::read(gate[0], &go, 1) > 0) {
                }
                FileKeyValueStore store(dir.string());
                for (int k = 0; k < KEYS; ++k) {
                    store.setInt("w" + std::to_string(id) + "." + std::to_string(k), k + 1);
                    if (!store.isSaved()) ::_exit(1);
                }
                ::_exit(0);
            }
            children.push_back(child);
        }
        ::close(gate[0]);
        ::close(gate[1]);
        for (const pid_t child : children) {
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round;
        }
        FileKeyValueStore reread(dir.string());
        EXPECT_EQ(reread.entries().size(), static_cast<size_t>(WRITERS * KEYS)) << "round " << round;
        for (int id = 0; id < WRITERS; ++id) {
            for (int k = 0; k < KEYS; ++k) {
                EXPECT_EQ(reread.getInt("w" + std::to_string(id) + "." + std::to_string(k), 0), k + 1)
                    << "round " << round;
            }
        }
    }
}

// Writes that fail tell the handler once per run of failures; the changes stay in memory and the
// next change after the cause is gone writes them all. A lock another writer keeps is such a
// failure too.
TEST_F(FileKeyValueStoreTest, FailedWritesAreToldOnceAndTriedAgain) {
    int told = 0;
    engine::KeyValueStore::setSaveFailureHandler([&told] {
        ++told;
        return true;
    });
    engine::FileLock::setDefaultWaitMsForTests(50);
    FileKeyValueStore store(dir.string());
    store.setInt("gHighScore", 1);
    const std::string before = readFile(file());
    {
        engine::FileLock held(file().string());
        ASSERT_TRUE(held.locked());
        store.setInt("gHighScore", 2);
        store.setBool("gSpeakerOn", false);
        EXPECT_FALSE(store.isSaved());
        EXPECT_NE(store.lastError().find("locked"), std::string::npos) << store.lastError();
        EXPECT_EQ(told, 1);
        EXPECT_EQ(readFile(file()), before);
        EXPECT_EQ(store.getInt("gHighScore", 0), 2);
    }
    store.setInt("gLevelCleared", 4);
    EXPECT_TRUE(store.isSaved());
    FileKeyValueStore reread(dir.string());
    EXPECT_EQ(reread.getInt("gHighScore", 0), 2);
    EXPECT_FALSE(reread.getBool("gSpeakerOn", true));
    EXPECT_EQ(reread.getInt("gLevelCleared", 0), 4);
    {
        engine::FileLock held(file().string());
        store.setInt("gHighScore", 3);
        EXPECT_EQ(told, 2);  // a new run of failures after a success is told again
    }
}

}  // namespace
