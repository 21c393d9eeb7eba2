#include "engine/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

namespace engine {

namespace {

std::atomic<int>& defaultWait() {
    static std::atomic<int> wait{FileLock::DEFAULT_WAIT_MS};
    return wait;
}

}  // namespace

std::string FileLock::lockPathOf(const std::string& path) { return path + ".lock"; }

int FileLock::defaultWaitMs() { return defaultWait().load(); }

void FileLock::setDefaultWaitMsForTests(int waitMs) { defaultWait().store(waitMs); }

FileLock::FileLock(const std::string& path, int waitMs) {
    // A device or a FIFO in the target's place is not replaced as a whole, so there is nothing to
    // read, modify and write back; no lock file is made beside it (in /dev, say).
    struct stat target {};
    if (::stat(path.c_str(), &target) == 0 && !S_ISREG(target.st_mode) && !S_ISDIR(target.st_mode)) {
        mLocked = true;
        return;
    }
    const std::string lockPath = lockPathOf(path);
    // O_NOFOLLOW: a link planted under the lock's name is not followed to create a file elsewhere.
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) {
        mError = "cannot create the lock file " + lockPath + ": " + std::strerror(errno);
        return;
    }
    // Polled rather than blocking, so that the wait has an end; writers hold the lock for the
    // few milliseconds of one write.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    auto pause = std::chrono::microseconds(200);
    while (true) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            mFd = fd;
            mLocked = true;
            return;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            mError = "cannot lock " + lockPath + ": " + std::strerror(errno);
            break;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            mError = "another writer kept " + lockPath + " locked for more than " + std::to_string(waitMs) + " ms";
            break;
        }
        std::this_thread::sleep_for(pause);
        if (pause < std::chrono::milliseconds(5)) pause *= 2;
    }
    ::close(fd);
}

FileLock::~FileLock() {
    // Closing the last descriptor of the open file description releases the lock.
    if (mFd >= 0) ::close(mFd);
}

}  // namespace engine
