/*
 * Checks that BoundedFile::read returns the whole content of a regular file up to a size limit,
 * and otherwise a status, an error text and no content. Each test fills the scratch directory that
 * the ScratchDirTest base offers through path() and mRoot, reads with a limit of 100 bytes and
 * compares the result. Two tests depend on the effective user: one is skipped unless run as root,
 * the other is skipped when run as root.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/ScratchDirTest.h"
#include "util/BoundedFile.h"

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

class BoundedFileTest : public ScratchDirTest {
protected:
    BoundedFileTest() : ScratchDirTest("vorda-bounded") {}
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before a test reads it.
    void writeFile(const std::string& name, const std::string& content) const {
        std::ofstream(path(name), std::ios::binary) << content;
    }
};

TEST_F(BoundedFileTest, ReadsRegularFilesUpToTheLimitAndRefusesEverythingElse) {
    // The s suffix keeps all 7 bytes; a plain literal would end at the zero byte and write only
    // "abc".
    writeFile("plain", "abc\0def"s);
    writeFile("empty", "");
    // 100 and 101 bytes sit on either side of the limit, which is therefore inclusive.
    writeFile("at-limit", std::string(100, 'x'));
    writeFile("over-limit", std::string(101, 'x'));
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
    fs::create_directory(mRoot / "dir");
    // Links are judged by their target: this one is refused as a device, the next is read as a
    // regular file.
    fs::create_symlink("/dev/zero", mRoot / "zero");
    fs::create_symlink(mRoot / "plain", mRoot / "link-to-plain");

    using Status = BoundedFile::Status;
    struct Case {
        const char* name;
        Status status;
        const char* reason;  // in the error text
    };
    const Case cases[] = {
        {"plain", Status::Ok, ""},
        {"empty", Status::Ok, ""},
        {"at-limit", Status::Ok, ""},
        {"link-to-plain", Status::Ok, ""},
        {"over-limit", Status::TooLarge, "larger than 100 bytes"},
        // A FIFO without a writer would block a plain open forever.
        {"fifo", Status::NotRegular, "a FIFO, not a regular file"},
        {"dir", Status::NotRegular, "a directory, not a regular file"},
        // The device would give bytes without end.
        {"zero", Status::NotRegular, "a device, not a regular file"},
        {"missing", Status::Missing, "No such file"},
    };
    for (const Case& c : cases) {
        const BoundedFile::Result read = BoundedFile::read(path(c.name), 100);
        EXPECT_EQ(read.status, c.status) << c.name << ": " << read.error;
        if (c.status == Status::Ok) {
            std::ifstream in(path(c.name), std::ios::binary);
            const std::string expected((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_EQ(read.content, expected) << c.name;
        } else {
            EXPECT_TRUE(read.content.empty()) << c.name;
            // rfind from position 0 can match only at the start, so the message has to begin with
            // the path and a colon.
            EXPECT_EQ(read.error.rfind(path(c.name) + ": ", 0), 0u) << read.error;
            EXPECT_NE(read.error.find(c.reason), std::string::npos) << read.error;
        }
    }
}

TEST_F(BoundedFileTest, RefusesADeviceNodeMadeInATemporaryDirectory) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can make a device node with mknod";
    // The same device as /dev/full, which takes no writes and reads as zeros without end.
    ASSERT_EQ(::mknod(path("full").c_str(), S_IFCHR | 0600, ::makedev(1, 7)), 0);
    // The table above reaches a device through a link; here the path itself is the device node.
    const BoundedFile::Result read = BoundedFile::read(path("full"), 100);
    EXPECT_EQ(read.status, BoundedFile::Status::NotRegular) << read.error;
    EXPECT_NE(read.error.find("a device"), std::string::npos) << read.error;
}

TEST_F(BoundedFileTest, AnUnreadableFileSaysWhy) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads files without read permission";
    writeFile("locked", "secret");
    // Permissions go only after the content is written, since the write needs them.
    fs::permissions(mRoot / "locked", fs::perms::none);
    const BoundedFile::Result read = BoundedFile::read(path("locked"), 100);
    EXPECT_EQ(read.status, BoundedFile::Status::Unreadable);
    EXPECT_NE(read.error.find("Permission denied"), std::string::npos) << read.error;
}

}  // namespace
