/*
 * Checks that replacing a file touches only regular files and leaves nothing behind, and how its
 * temporary files are named and cleaned up. Each test works in its own scratch directory and
 * compares the whole list of names in it afterwards, so a leftover temporary file shows up as an
 * extra name. Type and inode, taken before and after, tell a node left alone from one swapped for
 * another of the same name.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "util/ReplacementFiles.h"
#include "support/ScratchDirTest.h"
#include "util/AtomicFile.h"

namespace fs = std::filesystem;

namespace {

class AtomicFileTest : public ScratchDirTest {
protected:
    AtomicFileTest() : ScratchDirTest("vorda-atomic") {}
    static std::string contentOf(const fs::path& file) {
        // Read as binary so that bytes compare unchanged. A file that can't be opened gives an
        // empty string, not an error.
        std::ifstream in(file, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    std::set<std::string> namesInRoot() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(mRoot)) names.insert(entry.path().filename().string());
        return names;
    }
};

// The kind of node, and that it is still the same node: nothing renamed over it.
struct Node {
    mode_t type;
    ino_t inode;
    bool operator==(const Node&) const = default;
};
Node nodeAt(const std::string& path) {
    // lstat describes a link itself, not its target, so a link replaced by a file would be
    // noticed. If the call fails, the test is marked failed but goes on with a zeroed result.
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return {static_cast<mode_t>(info.st_mode & S_IFMT), info.st_ino};
}

TEST_F(AtomicFileTest, ATargetThatIsNoRegularFileIsRefusedAndStaysAsItWas) {
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
    fs::create_directory(mRoot / "dir");
    fs::create_symlink(mRoot / "fifo", mRoot / "link-to-fifo");
    struct Case {
        const char* name;
        const char* reason;
    };
    // The link is refused for what it points to, a FIFO, while the check on the node shows that
    // the link itself is still there.
    for (const Case& c : {Case{"fifo", "a FIFO"}, Case{"dir", "a directory"}, Case{"link-to-fifo", "a FIFO"}}) {
        const Node before = nodeAt(path(c.name));
        std::string error;
        EXPECT_FALSE(AtomicFile::replace(path(c.name), "new content", &error)) << c.name;
        // The reason must name the kind of node found, so a refusal for another cause doesn't
        // pass.
        EXPECT_NE(error.find(std::string(c.reason) + ", not a regular file; not replaced"), std::string::npos) << error;
        EXPECT_EQ(nodeAt(path(c.name)), before) << c.name;
    }
    EXPECT_EQ(namesInRoot(), (std::set<std::string>{"fifo", "dir", "link-to-fifo"})) << "no temporary file left";
}

TEST_F(AtomicFileTest, ADeviceNodeIsNeverRenamedOver) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can make a device node with mknod";
    // The device of /dev/full, made in the temporary directory; no real /dev node is touched.
    ASSERT_EQ(::mknod(path("full").c_str(), S_IFCHR | 0600, ::makedev(1, 7)), 0);
    const Node before = nodeAt(path("full"));
    std::string error;
    EXPECT_FALSE(AtomicFile::replace(path("full"), "levels", &error));
    EXPECT_NE(error.find("a device, not a regular file"), std::string::npos) << error;
    EXPECT_EQ(nodeAt(path("full")), before);
    EXPECT_EQ(before.type, static_cast<mode_t>(S_IFCHR));
    EXPECT_EQ(namesInRoot(), (std::set<std::string>{"full"}));
}

TEST_F(AtomicFileTest, ALinkPlantedAtAPredictableTemporaryNameIsNotFollowed) {
    // Earlier versions wrote ".NAME.tmp-PID-N": a link planted there by someone else for this
    // process's first few serials must neither receive the content nor stop the write.
    const fs::path victim = mRoot / "victim";
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // replacement starts.
    std::ofstream(victim) << "someone else's file";
    for (int serial = 1; serial <= 3; ++serial) {
        fs::create_symlink(victim, mRoot / (".season.xml.tmp-" + std::to_string(::getpid()) + "-" + std::to_string(serial)));
    }
    ASSERT_TRUE(AtomicFile::replace(path("season.xml"), "the levels"));
    EXPECT_EQ(contentOf(mRoot / "season.xml"), "the levels");
    EXPECT_EQ(contentOf(victim), "someone else's file");
    // The result is a regular file of its own, not one of the planted links moved into place.
    EXPECT_EQ(nodeAt(path("season.xml")).type, static_cast<mode_t>(S_IFREG));
}

TEST_F(AtomicFileTest, TemporaryNamesHaveARandomPartAndStayRecognisable) {
    const std::string first = engine::ReplacementFiles::temporaryPath(path("a.xml"), 1);
    const std::string again = engine::ReplacementFiles::temporaryPath(path("a.xml"), 1);
    EXPECT_NE(first, again) << "the same serial gives another name";
    const std::string prefix = path(".a.xml.tmp-" + std::to_string(::getpid()) + "-1-");
    // Searching backwards from position 0 can match only at the start, so this tests for the
    // prefix.
    ASSERT_EQ(first.rfind(prefix, 0), 0u) << first;
    // The random part is exactly 16 characters long.
    EXPECT_EQ(first.size(), prefix.size() + 16) << first;

    // A dead process's temporaries, in the new form and the old, are removed; names that only
    // look alike are kept.
    pid_t dead = ::fork();
    // The child leaves with _exit, so it doesn't run the test program's exit handlers or flush its
    // copied buffers. The parent then waits for it, because an unreaped child would still hold its
    // process number.
    if (dead == 0) ::_exit(0);
    ASSERT_GT(dead, 0);
    int status = 0;
    ::waitpid(dead, &status, 0);
    const std::string d = std::to_string(dead);
    const std::set<std::string> stale = {".a.xml.tmp-" + d + "-3-0123456789abcdef", ".a.xml.tmp-" + d + "-4"};
    // Kept are the target itself, a random part of 4 digits instead of 16, one in capital letters,
    // and one with something after it.
    const std::set<std::string> kept = {"a.xml", ".a.xml.tmp-" + d + "-3-0123", ".a.xml.tmp-" + d + "-3-0123456789ABCDEF",
                                        ".a.xml.tmp-" + d + "-3-0123456789abcdef-x"};
    for (const auto& names : {stale, kept}) {
        for (const auto& name : names) std::ofstream(mRoot / name) << "x";
    }
    // The count covers both forms of stale name, and the listing below proves that exactly those
    // two went.
    EXPECT_EQ(engine::ReplacementFiles::removeStaleTemporaries(path("a.xml")), 2);
    EXPECT_EQ(namesInRoot(), kept);
}

}  // namespace
