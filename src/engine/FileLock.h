#pragma once

#include <string>

namespace engine {

// An exclusive advisory lock on a file that several writers replace as a whole (a custom season,
// the settings store), held for one read-modify-write. The lock lives on a small file beside the
// target, "<path>.lock", which is created when missing and never removed: removing it would let
// a writer lock a file that the next writer no longer sees. flock() locks belong to one open file
// description, so two locks on the same target exclude each other within one process as well as
// across processes. A lock that cannot be had within the wait is reported, not waited out.
class FileLock {
public:
    // How long acquire() waits for another writer by default.
    static constexpr int DEFAULT_WAIT_MS = 3000;

    // "<path>.lock".
    static std::string lockPathOf(const std::string& path);

    // Locks `path` (waiting up to `waitMs` for another holder). On failure locked() is false and
    // error() says why: the lock file cannot be created, or another writer kept the lock.
    explicit FileLock(const std::string& path, int waitMs = defaultWaitMs());
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Also true, with no lock file made, for a target that is neither a regular file nor missing
    // (a device, a FIFO, a link to one): such a target is never replaced as a whole.
    bool locked() const { return mLocked; }
    const std::string& error() const { return mError; }

    // The wait of locks made without one; tests shorten it.
    static int defaultWaitMs();
    static void setDefaultWaitMsForTests(int waitMs);

private:
    int mFd = -1;
    bool mLocked = false;
    std::string mError;
};

}  // namespace engine
