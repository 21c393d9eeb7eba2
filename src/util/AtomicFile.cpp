#include "util/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "util/ReplacementFiles.h"

namespace {

AtomicFile::Step& failingStep() {
    static AtomicFile::Step step = AtomicFile::Step::None;
    return step;
}

bool injected(AtomicFile::Step step) {
    if (failingStep() != step) return false;
    errno = EIO;
    return true;
}

std::string directoryOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string baseNameOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

const char* kindOf(mode_t mode) {
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISDIR(mode)) return "a directory";
    return "a socket";
}

void setError(std::string* error, const std::string& what) {
    if (error != nullptr) *error = what + ": " + std::strerror(errno);
}

bool writeAll(int fd, const std::string& content) {
    size_t done = 0;
    while (done < content.size()) {
        size_t chunk = content.size() - done;
        // An injected write failure strikes after the first half has gone out, as a full disk
        // would part-way through.
        if (failingStep() == AtomicFile::Step::Write) {
            if (done > 0 || content.size() < 2) {
                injected(AtomicFile::Step::Write);
                return false;
            }
            chunk = content.size() / 2;
        }
        const ssize_t n = ::write(fd, content.data() + done, chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

void AtomicFile::failAtStepForTests(Step step) { failingStep() = step; }

bool AtomicFile::replace(const std::string& path, const std::string& content, std::string* error) {
    const std::string dir = directoryOf(path);
    const std::string base = baseNameOf(path);
    if (base.empty()) {
        errno = EISDIR;
        setError(error, "no file name in " + path);
        return false;
    }

    // Only a regular file (or nothing) is replaced: a device, a FIFO or a directory at the path
    // (also behind a link) stays as it is, and the caller hears why.
    struct stat existing {};
    if (::stat(path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
        if (error != nullptr) *error = std::string(kindOf(existing.st_mode)) + ", not a regular file; not replaced";
        errno = EINVAL;
        return false;
    }

    // Temporary files that interrupted replacements of this file left behind go first.
    engine::ReplacementFiles::removeStaleTemporaries(path);

    // A hidden name in the target's directory, so the rename never crosses filesystems; its random
    // part and O_EXCL make sure that the file is a new one of ours, never a file or a link that
    // someone put there.
    static unsigned counter = 0;
    std::string tempPath;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        tempPath = engine::ReplacementFiles::temporaryPath(path, ++counter);
        if (injected(Step::Create)) break;
        fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        setError(error, "cannot create a file in " + dir);
        return false;
    }

    auto fail = [&](const std::string& what) {
        const int saved = errno;
        if (fd >= 0) ::close(fd);
        ::unlink(tempPath.c_str());
        errno = saved;
        setError(error, what);
        return false;
    };

    struct stat old {};
    // The owner can always read and write the new content back, even when the old file had lost
    // those permissions.
    if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) ::fchmod(fd, (old.st_mode & 07777) | S_IRUSR | S_IWUSR);

    if (!writeAll(fd, content)) return fail("cannot write " + tempPath);
    if (injected(Step::Sync) || ::fsync(fd) != 0) return fail("cannot flush " + tempPath);
    const int closing = fd;
    fd = -1;
    const bool closed = ::close(closing) == 0;
    if (injected(Step::Close) || !closed) return fail("cannot close " + tempPath);
    if (injected(Step::Rename) || ::rename(tempPath.c_str(), path.c_str()) != 0) return fail("cannot rename " + tempPath + " over " + path);

    // Make the rename itself durable. The content is already in place, so a failure here does not
    // undo the replacement.
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}
