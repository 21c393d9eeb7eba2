#include "engine/FileKeyValueStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include "engine/FileLock.h"
#include "engine/FileSystem.h"
#include "util/ReplacementFiles.h"
#include "util/BoundedFile.h"

namespace engine {

namespace fs = std::filesystem;

// File format, one record a line:
//   vorda-kv 1
//   bool KEY true|false
//   int KEY DECIMAL
//   end COUNT CHECKSUM
// Keys are written with every byte outside [A-Za-z0-9_.-] as %XX. The checksum (FNV-1a, 32 bits,
// 8 hex digits) covers every byte before the end line, so a damaged file is recognised as a whole
// rather than read half.
namespace {

constexpr const char* HEADER = "vorda-kv 1";

uint32_t checksum(const std::string& text, size_t length) {
    uint32_t hash = 2166136261u;
    for (size_t i = 0; i < length; ++i) {
        hash ^= static_cast<unsigned char>(text[i]);
        hash *= 16777619u;
    }
    return hash;
}

bool isPlainKeyChar(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '.' || c == '-';
}

std::string encodeKey(const std::string& key) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : key) {
        if (isPlainKeyChar(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += digits[c >> 4];
            out += digits[c & 15];
        }
    }
    return out;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool decodeKey(const std::string& text, std::string& key) {
    key.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%') {
            if (i + 2 >= text.size()) return false;
            const int hi = hexDigit(text[i + 1]);
            const int lo = hexDigit(text[i + 2]);
            if (hi < 0 || lo < 0) return false;
            key += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else if (isPlainKeyChar(static_cast<unsigned char>(c))) {
            key += c;
        } else {
            return false;
        }
    }
    return !key.empty();
}

template <typename Number>
bool parseNumber(const std::string& text, Number& value, int base = 10) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value, base);
    return ec == std::errc() && ptr == end;
}

std::vector<std::string> splitWords(const std::string& line) {
    std::vector<std::string> words;
    size_t start = 0;
    while (start <= line.size()) {
        const size_t space = line.find(' ', start);
        const size_t stop = space == std::string::npos ? line.size() : space;
        words.push_back(line.substr(start, stop - start));
        if (space == std::string::npos) break;
        start = space + 1;
    }
    return words;
}

// Parses a whole file; false (and the map untouched) when any part of it is not as written.
template <typename Map>
bool parseStore(const std::string& text, Map& out) {
    if (text.empty() || text.back() != '\n') return false;
    const size_t endLine = text.rfind('\n', text.size() - 2);
    if (endLine == std::string::npos) return false;
    const size_t bodyLength = endLine + 1;

    const auto tail = splitWords(text.substr(bodyLength, text.size() - bodyLength - 1));
    size_t count = 0;
    uint32_t sum = 0;
    if (tail.size() != 3 || tail[0] != "end" || !parseNumber(tail[1], count) || tail[2].size() != 8 ||
        !parseNumber(tail[2], sum, 16) || sum != checksum(text, bodyLength))
        return false;

    Map values;
    std::istringstream body(text.substr(0, bodyLength));
    std::string line;
    if (!std::getline(body, line) || line != HEADER) return false;
    size_t records = 0;
    while (std::getline(body, line)) {
        const auto words = splitWords(line);
        std::string key;
        if (words.size() != 3 || !decodeKey(words[1], key) || values.count(key)) return false;
        if (words[0] == "bool" && (words[2] == "true" || words[2] == "false")) {
            values[key] = words[2] == "true";
        } else if (int number = 0; words[0] == "int" && parseNumber(words[2], number)) {
            values[key] = number;
        } else {
            return false;
        }
        ++records;
    }
    if (records != count) return false;
    out = std::move(values);
    return true;
}

bool writeAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Makes the rename itself durable; a failure here leaves a complete file either way.
void syncDirectory(const std::string& directory) {
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}


// The file's bytes, read only when it is a regular file of a plausible size: a FIFO, a device or
// a directory there (or a link to one) is never opened for reading, and gives nothing, as a file
// that is missing or cannot be read does. A file beyond the limit reads as no bytes, which do not
// parse: it is kept aside as damaged.
std::optional<std::string> readStoreFile(const std::string& path) {
    const BoundedFile::Result read = BoundedFile::read(path, BoundedFile::MAX_SETTINGS_BYTES);
    if (read.status == BoundedFile::Status::TooLarge) return std::string();
    if (!read.ok()) return std::nullopt;
    return read.content;
}

}  // namespace

FileKeyValueStore::FileKeyValueStore() : FileKeyValueStore(FileSystem::current().getWritablePath()) {}

FileKeyValueStore::FileKeyValueStore(std::string directory, std::string fileName)
    : mDirectory(std::move(directory)), mPath((fs::path(mDirectory) / fileName).string()) {
    ReplacementFiles::removeStaleTemporaries(mPath);
    load();
}

void FileKeyValueStore::load() {
    std::error_code ec;
    const auto status = fs::status(mPath, ec);
    if (!fs::exists(status)) {
        mLoadState = LOAD_MISSING;
        return;
    }
    const std::optional<std::string> content = readStoreFile(mPath);
    if (!content) {
        mLoadState = LOAD_DAMAGED;
        return;
    }
    if (parseStore(*content, mValues.values())) {
        mLoadState = LOAD_OK;
        return;
    }
    mLoadState = LOAD_DAMAGED;
    keepDamagedAside();
}

// Keeps what was there for inspection instead of overwriting it with the next change. Under the
// lock, and only while the file still does not parse: another window may have kept it aside, or
// written a good one, since this store read it.
void FileKeyValueStore::keepDamagedAside() {
    FileLock lock(mPath);
    if (!lock.locked()) return;
    const std::optional<std::string> content = readStoreFile(mPath);
    KeyValueMap check;
    if (!content || parseStore(*content, check.values())) return;
    const ReplacementFiles::KeptCopy kept = ReplacementFiles::keepDamagedCopy(mPath);
    if (kept.how == ReplacementFiles::Kept::Linked) ::unlink(mPath.c_str());
}

bool FileKeyValueStore::getBool(const std::string& key, bool defaultValue) const {
    return mValues.getBool(key, defaultValue);
}

int FileKeyValueStore::getInt(const std::string& key, int defaultValue) const {
    return mValues.getInt(key, defaultValue);
}

void FileKeyValueStore::setBool(const std::string& key, bool value) { set(key, value); }

void FileKeyValueStore::setInt(const std::string& key, int value) { set(key, value); }

void FileKeyValueStore::set(const std::string& key, Value value) {
    if (key.empty()) return;  // a record needs a key to be read back
    if (mValues.set(key, value)) mChanged.insert(key);
    if (mChanged.empty()) return;  // the file already holds it
    mSaved = save();
    if (mSaved) {
        mFailureTold = false;
    } else if (!mFailureTold) {
        mFailureTold = reportSaveFailure();
    }
}

std::map<std::string, std::string> FileKeyValueStore::entries() const { return mValues.entries(); }

bool FileKeyValueStore::save() {
    std::error_code ec;
    fs::create_directories(mDirectory, ec);
    FileLock lock(mPath);
    if (!lock.locked()) {
        mLastError = lock.error();
        return false;
    }
    // What the file holds now (other windows' writes included), with this store's changes on top.
    KeyValueMap merged;
    if (const std::optional<std::string> content = readStoreFile(mPath)) {
        if (!parseStore(*content, merged.values())) {
            merged.values().clear();
            // Replaced below; its bytes are kept first (a second name, or the file itself).
            ReplacementFiles::keepDamagedCopy(mPath);
        }
    }
    for (const std::string& key : mChanged) {
        const auto found = mValues.values().find(key);
        if (found != mValues.values().end()) merged.values()[key] = found->second;
    }

    std::string text = std::string(HEADER) + "\n";
    for (const auto& [key, value] : merged.values()) {
        if (const bool* b = std::get_if<bool>(&value)) {
            text += "bool " + encodeKey(key) + (*b ? " true\n" : " false\n");
        } else {
            text += "int " + encodeKey(key) + " " + std::to_string(std::get<int>(value)) + "\n";
        }
    }
    char tail[32];
    std::snprintf(tail, sizeof tail, "end %zu %08x\n", merged.values().size(),
                  static_cast<unsigned>(checksum(text, text.size())));
    text += tail;

    // A FIFO, a device or a directory in the store's place (or a link to one) is never renamed
    // over: the save fails, the player is told, and the node stays as it is.
    struct stat existing {};
    if (::stat(mPath.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
        mLastError = mPath + ": not a regular file; not replaced";
        return false;
    }
    // A file of an earlier interrupted write is removed first; the new one has a name no other
    // write uses.
    ReplacementFiles::removeStaleTemporaries(mPath);
    static unsigned serial = 0;
    std::string tempPath;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        tempPath = ReplacementFiles::temporaryPath(mPath, ++serial);
        fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        mLastError = "cannot create a file in " + mDirectory + ": " + std::strerror(errno);
        return false;
    }
    const bool written = writeAll(fd, text) && ::fsync(fd) == 0;
    const int writeErrno = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(tempPath.c_str(), mPath.c_str()) != 0) {
        mLastError = "cannot write " + mPath + ": " + std::strerror(written ? errno : writeErrno);
        ::unlink(tempPath.c_str());
        return false;
    }
    syncDirectory(mDirectory);
    mChanged.clear();
    mLastError.clear();
    return true;
}

}  // namespace engine
