#include "level/SeasonCache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <mutex>

#include "engine/FileSystem.h"
#include "level/LevelModel.h"

namespace {

// How far a file's recorded times may trail the moment of the change that set them: the kernel
// stamps files from a clock that advances in ticks of a few milliseconds.
constexpr long long TIMESTAMP_SLACK_NS = 100LL * 1000 * 1000;
// Files kept at once; a game touches a handful of custom seasons.
constexpr size_t MAX_FILES = 16;

long long nanosOf(const struct timespec& t) { return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec; }

struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    long long modified = 0;
    long long changed = 0;

    bool operator==(const FileIdentity&) const = default;
};

FileIdentity identityOf(const struct stat& info) {
    return {info.st_dev, info.st_ino, info.st_size, nanosOf(info.st_mtim), nanosOf(info.st_ctim)};
}

long long now() {
    struct timespec t {};
    ::clock_gettime(CLOCK_REALTIME, &t);
    return nanosOf(t);
}

struct Entry {
    // The file utilities that read it (another installed instance may see other content).
    const engine::FileSystem* files = nullptr;
    std::string path;
    // A file packaged with the game (no file on disk): it has no identity, and its bytes are
    // compared with what the file utilities give at every read.
    bool packaged = false;
    FileIdentity identity;
    // When the content was last known to match the identity (taken before that read).
    long long verifiedAt = 0;
    std::shared_ptr<SeasonSnapshot> snapshot;
    unsigned long long lastUse = 0;

    // No change after verifiedAt can leave the times as they are.
    bool trusted() const {
        return identity.changed + TIMESTAMP_SLACK_NS < verifiedAt && identity.modified + TIMESTAMP_SLACK_NS < verifiedAt;
    }
};

std::mutex gMutex;
std::vector<Entry> gEntries;
unsigned long long gUseCounter = 0;

const engine::FileSystem* currentFiles() { return &engine::FileSystem::current(); }

Entry* find(const std::string& path) {
    for (Entry& e : gEntries) {
        if (e.path == path && e.files == currentFiles()) return &e;
    }
    return nullptr;
}

void store(const std::string& path, bool packaged, const FileIdentity& identity, long long verifiedAt,
           std::shared_ptr<SeasonSnapshot> snapshot) {
    Entry* entry = find(path);
    if (entry == nullptr) {
        if (gEntries.size() >= MAX_FILES) {
            size_t oldest = 0;
            for (size_t i = 1; i < gEntries.size(); ++i) {
                if (gEntries[i].lastUse < gEntries[oldest].lastUse) oldest = i;
            }
            gEntries.erase(gEntries.begin() + static_cast<std::ptrdiff_t>(oldest));
        }
        gEntries.push_back({});
        entry = &gEntries.back();
        entry->path = path;
        entry->files = currentFiles();
    }
    entry->packaged = packaged;
    entry->identity = identity;
    entry->verifiedAt = verifiedAt;
    entry->snapshot = std::move(snapshot);
    entry->lastUse = ++gUseCounter;
}

void forget(const std::string& path) {
    for (size_t i = 0; i < gEntries.size(); ++i) {
        if (gEntries[i].path == path && gEntries[i].files == currentFiles()) {
            gEntries.erase(gEntries.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

// A snapshot of what a read gave: the content, or nothing for a file that is missing or (when
// `exists`) cannot be read.
std::shared_ptr<SeasonSnapshot> snapshotOf(std::optional<std::string> content, bool exists = false) {
    auto snapshot = std::make_shared<SeasonSnapshot>();
    if (!content) {
        snapshot->state = exists ? SeasonDocument::State::Unreadable : SeasonDocument::State::Missing;
        snapshot->header = std::make_shared<tSeason>();
        return snapshot;
    }
    snapshot->text = std::move(*content);
    snapshot->document = std::make_unique<SeasonDocument>();
    snapshot->state = snapshot->document->parse(snapshot->text);
    snapshot->header = std::make_shared<tSeason>(snapshot->state == SeasonDocument::State::Parsed
                                                     ? readSeasonHeader(snapshot->document->doc())
                                                     : tSeason());
    return snapshot;
}

// A name that is no regular file on disk: a packaged file (a phone's asset), or one that is missing
// or unreadable. The host keeps a packaged file's bytes, so reading it is a copy; parsing it is what
// a kept snapshot saves, and it is kept as long as the bytes are the same.
std::shared_ptr<SeasonSnapshot> readPackaged(const std::string& name, const std::string& path) {
    const engine::FileSystem& files = engine::FileSystem::current();
    std::optional<std::string> content = files.readWholeFile(name);
    if (!content) {
        forget(path);
        return snapshotOf(std::nullopt, files.isFileExist(name));
    }
    Entry* entry = find(path);
    if (entry != nullptr && entry->packaged && entry->snapshot->text == *content) {
        entry->lastUse = ++gUseCounter;
        return entry->snapshot;
    }
    std::shared_ptr<SeasonSnapshot> snapshot = snapshotOf(std::move(content));
    if (snapshot->state == SeasonDocument::State::Parsed) {
        store(path, true, FileIdentity{}, 0, snapshot);
    } else {
        forget(path);
    }
    return snapshot;
}

// Whether the regular file at `path` holds exactly `expected`. Read in pieces, each compared as it
// comes, so that no copy of the whole file is made; the caller holds gMutex, which guards the
// buffer.
bool fileHolds(const std::string& path, const std::string& expected) {
    static std::vector<char> piece(64 * 1024);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    size_t done = 0;
    bool same = true;
    while (same) {
        const ssize_t n = ::read(fd, piece.data(), piece.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            same = n == 0;
            break;
        }
        const size_t got = static_cast<size_t>(n);
        same = got <= expected.size() - done && std::memcmp(piece.data(), expected.data() + done, got) == 0;
        done += got;
    }
    ::close(fd);
    return same && done == expected.size();
}

// The file a name stands for. An absolute name is the file itself (the file utilities would only
// check that it is a regular file, which the caller does with the same stat that gives its
// identity); other names are looked up among the search paths.
std::string resolvedPath(const std::string& name) {
    if (!name.empty() && name.front() == '/') return name;
    return engine::FileSystem::current().fullPathForFilename(name);
}

}  // namespace

const std::shared_ptr<const LevelData>& CachedLevel::noLevel() {
    static const std::shared_ptr<const LevelData> empty = std::make_shared<const LevelData>();
    return empty;
}

CachedLevel& SeasonSnapshot::level(int number) {
    const size_t index = static_cast<size_t>(number - 1);
    if (levels.size() <= index) levels.resize(index + 1);
    return levels[index];
}

SeasonDocument& SeasonSnapshot::parsedDocument() {
    if (!document) {
        document = std::make_unique<SeasonDocument>();
        document->parse(text);
    }
    return *document;
}

std::shared_ptr<SeasonSnapshot> SeasonCache::read(const std::string& name) {
    const std::string path = resolvedPath(name);
    if (path.empty()) return snapshotOf(std::nullopt);
    std::lock_guard<std::mutex> lock(gMutex);
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return readPackaged(name, path);
    Entry* entry = find(path);
    if (entry != nullptr && !entry->packaged && entry->identity == identityOf(info)) {
        entry->lastUse = ++gUseCounter;
        if (entry->trusted()) return entry->snapshot;
        // Too recent to be trusted by its identity (a save right after a save): the bytes are
        // compared with what we hold, between two looks at the identity, as a fresh read would.
        const long long startedAt = now();
        if (fileHolds(path, entry->snapshot->text) && ::stat(path.c_str(), &info) == 0 &&
            identityOf(info) == entry->identity) {
            entry->verifiedAt = startedAt;
            return entry->snapshot;
        }
        if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return readPackaged(name, path);
    }
    // The content comes through the file utilities, between two looks at the identity: when the
    // file changed while it was read, what was read is not kept.
    const long long startedAt = now();
    const FileIdentity before = identityOf(info);
    std::optional<std::string> read = engine::FileSystem::current().readWholeFile(name);
    if (!read) {
        forget(path);
        return snapshotOf(std::nullopt, engine::FileSystem::current().isFileExist(name));
    }
    std::string content = std::move(*read);
    if (::stat(path.c_str(), &info) != 0 || identityOf(info) != before) {
        forget(path);
        return snapshotOf(std::move(content));
    }
    const FileIdentity identity = before;
    if (entry != nullptr && !entry->packaged && entry->identity == identity && entry->snapshot->text == content) {
        entry->verifiedAt = startedAt;
        return entry->snapshot;
    }
    std::shared_ptr<SeasonSnapshot> snapshot = snapshotOf(std::move(content));
    if (snapshot->state == SeasonDocument::State::Parsed) {
        store(path, false, identity, startedAt, snapshot);
    } else {
        forget(path);
    }
    return snapshot;
}

void SeasonCache::wrote(const std::string& name, std::shared_ptr<SeasonSnapshot> snapshot) {
    const std::string path = resolvedPath(name);
    if (path.empty()) return;
    std::lock_guard<std::mutex> lock(gMutex);
    struct stat info {};
    // The file as it stands now is taken to hold what was written; its times are as recent as
    // the write, so the next read looks at the bytes once before trusting them.
    const long long writtenBy = now();
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
        static_cast<size_t>(info.st_size) != snapshot->text.size()) {
        forget(path);
        return;
    }
    store(path, false, identityOf(info), writtenBy, std::move(snapshot));
}

bool SeasonCache::release(const std::string& name, const std::shared_ptr<SeasonSnapshot>& snapshot) {
    const std::string path = resolvedPath(name);
    if (path.empty()) return false;
    std::lock_guard<std::mutex> lock(gMutex);
    const Entry* entry = find(path);
    // Under the mutex no new holder can come from the cache; one reference is the entry's, the
    // other the caller's.
    if (entry == nullptr || entry->snapshot != snapshot || snapshot.use_count() != 2) return false;
    forget(path);
    return true;
}

void SeasonCache::clear() {
    std::lock_guard<std::mutex> lock(gMutex);
    gEntries.clear();
}
