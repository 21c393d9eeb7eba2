#include "util/BoundedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

const char* kindOf(mode_t mode) {
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISDIR(mode)) return "a directory";
    return "a socket";
}

BoundedFile::Result failure(BoundedFile::Status status, std::string error) {
    BoundedFile::Result result;
    result.status = status;
    result.error = std::move(error);
    return result;
}

}  // namespace

BoundedFile::Result BoundedFile::read(const std::string& path, size_t maxBytes) {
    // O_NONBLOCK: opening a FIFO that has no writer returns at once instead of waiting for one;
    // the type check below then refuses it. A regular file ignores the flag.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int saved = errno;
        return failure(saved == ENOENT || saved == ENOTDIR ? Status::Missing : Status::Unreadable,
                       path + ": " + std::strerror(saved));
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int saved = errno;
        ::close(fd);
        return failure(Status::Unreadable, path + ": " + std::strerror(saved));
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return failure(Status::NotRegular, path + ": " + kindOf(info.st_mode) + ", not a regular file");
    }
    const std::string tooLarge = path + ": larger than " + std::to_string(maxBytes) + " bytes";
    if (info.st_size < 0 || static_cast<unsigned long long>(info.st_size) > maxBytes) {
        ::close(fd);
        return failure(Status::TooLarge, tooLarge);
    }

    Result result;
    // One read of the size the file has now; the loop only goes on when the file grew meanwhile,
    // and never past one byte beyond the limit.
    result.content.resize(static_cast<size_t>(info.st_size));
    size_t done = 0;
    for (;;) {
        if (done == result.content.size()) {
            if (done > maxBytes) break;
            result.content.resize(done + (done < maxBytes ? std::min<size_t>(maxBytes - done, 65536) : 1));
        }
        const ssize_t n = ::read(fd, result.content.data() + done, result.content.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int saved = errno;
            ::close(fd);
            return failure(Status::Unreadable, path + ": " + std::strerror(saved));
        }
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    if (done > maxBytes) return failure(Status::TooLarge, tooLarge);
    result.content.resize(done);
    result.status = Status::Ok;
    return result;
}
