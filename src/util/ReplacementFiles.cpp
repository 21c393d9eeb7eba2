/*
 * Builds the names of the files that sit beside a replaced file, recognises them again later and
 * clears up or creates those files. temporaryPath composes a name and isStaleTemporary takes the
 * same format apart, so the two must change together. Both sweeps delete only regular files whose
 * names pass that test, while keepDamagedCopy walks the numbered names from damagedPath until one
 * is free. Nothing is remembered between calls: the directory itself is the only state.
 */
#include "util/ReplacementFiles.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr const char* TEMPORARY_MARK = ".tmp-";

std::string directoryOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string fileNameOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A run of 1 to 10 decimal digits from `at` up to `end`; its value in `out`.
bool digitsBetween(const std::string& text, size_t at, size_t end, long long& out) {
    // The ten-digit cap keeps the value below 10^10, so the sum cannot overflow a long long.
    if (end <= at || end - at > 10) return false;
    out = 0;
    for (size_t i = at; i < end; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        out = out * 10 + (text[i] - '0');
    }
    return true;
}

// 64 bits from the system's random source, as 16 hex digits. Should the source fail, the clock
// and an address still make a name that differs from run to run.
std::string randomHex() {
    unsigned long long bits = 0;
    try {
        std::random_device source;
        // Two draws fill the 64 bits: the first is shifted into the upper half, the second
        // supplies the lower.
        bits = (static_cast<unsigned long long>(source()) << 32) ^ source();
    } catch (const std::exception&) {
        bits = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
               reinterpret_cast<uintptr_t>(&bits);
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", bits);
    return text;
}

bool isHexDigits(const std::string& text, size_t at, size_t count) {
    // The subtraction is unsigned, so `at` must not lie past the end of the text.
    if (text.size() - at != count) return false;
    for (size_t i = at; i < text.size(); ++i) {
        const char c = text[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

bool isRunning(long long pid) {
    if (pid == static_cast<long long>(::getpid())) return false;
    // Signal 0 delivers nothing and only asks whether the process exists. EPERM also means yes: it
    // is there but belongs to another user.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

}  // namespace

std::string ReplacementFiles::damagedPath(const std::string& path) { return path + ".damaged"; }

std::string ReplacementFiles::temporaryPath(const std::string& path, unsigned serial) {
    const std::string dir = directoryOf(path);
    // For "saves/a.json", process 812 and serial 3 this gives "saves/.a.json.tmp-812-3-" and the
    // hex digits. The root directory already ends in its slash.
    return (dir == "/" ? std::string("/") : dir + "/") + "." + fileNameOf(path) + TEMPORARY_MARK +
           std::to_string(::getpid()) + "-" + std::to_string(serial) + "-" + randomHex();
}

bool ReplacementFiles::isStaleTemporary(const std::string& fileName, const std::string& targetName) {
    if (fileName.size() < 2 || fileName[0] != '.') return false;
    // The last mark counts, as the target's own name may contain ".tmp-". In ".a.json.tmp-812-3"
    // the mark is at 7, so the 6 characters from index 1, "a.json", are compared with the target.
    const size_t mark = fileName.rfind(TEMPORARY_MARK);
    if (mark == std::string::npos || mark < 2) return false;
    if (!targetName.empty() && fileName.compare(1, mark - 1, targetName) != 0) return false;
    if (targetName.empty() && fileName.find('/') != std::string::npos) return false;
    const size_t pidStart = mark + std::char_traits<char>::length(TEMPORARY_MARK);
    const size_t dash = fileName.find('-', pidStart);
    long long pid = 0;
    long long serial = 0;
    // Process id 0 must not reach kill(), where it stands for the caller's whole process group.
    if (dash == std::string::npos || !digitsBetween(fileName, pidStart, dash, pid) || pid <= 0) return false;
    const size_t randomDash = fileName.find('-', dash + 1);
    const size_t serialEnd = randomDash == std::string::npos ? fileName.size() : randomDash;
    if (!digitsBetween(fileName, dash + 1, serialEnd, serial)) return false;
    if (randomDash != std::string::npos && !isHexDigits(fileName, randomDash + 1, 16)) return false;
    return !isRunning(pid);
}

int ReplacementFiles::removeStaleTemporaries(const std::string& path) {
    const std::string target = fileNameOf(path);
    // An empty target name would match the temporaries of any target in isStaleTemporary, so a
    // path ending in a slash stops here.
    if (target.empty()) return 0;
    int removed = 0;
    std::error_code ec;
    // With the error_code overloads, a directory that is missing or cannot be read ends the loop
    // instead of throwing.
    for (fs::directory_iterator it(directoryOf(path), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code inner;
        if (!isStaleTemporary(name, target) || !it->is_regular_file(inner)) continue;
        // remove() returns false when the file is already gone, for example swept by another
        // process, so only real removals count.
        if (fs::remove(it->path(), inner)) ++removed;
    }
    return removed;
}

int ReplacementFiles::removeStaleTemporariesIn(const std::string& directory) {
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code inner;
        if (!isStaleTemporary(name) || !it->is_regular_file(inner)) continue;
        if (fs::remove(it->path(), inner)) ++removed;
    }
    return removed;
}

std::string ReplacementFiles::damagedPath(const std::string& path, int copy) {
    return copy <= 1 ? damagedPath(path) : damagedPath(path) + "-" + std::to_string(copy);
}

ReplacementFiles::KeptCopy ReplacementFiles::keepDamagedCopy(const std::string& path) {
    for (int copy = 1; copy <= MAX_DAMAGED_COPIES; ++copy) {
        const std::string name = damagedPath(path, copy);
        // link() never replaces an existing name, so an earlier copy is safe even from another
        // process that keeps a copy at the same moment.
        if (::link(path.c_str(), name.c_str()) == 0) return {Kept::Linked, name};
        // The order of these checks matters: a taken name leads to the next number, a missing
        // source ends the search, and other errors fall through to the rename.
        if (errno == EEXIST) continue;
        if (errno == ENOENT) return {};
        // A file system without hard links: the file itself moves to the free name.
        std::error_code ec;
        // rename() would overwrite an existing name, so it is tried only when nothing is found
        // there. symlink_status does not follow links, so even a dangling link counts as taken.
        if (fs::symlink_status(name, ec).type() != fs::file_type::not_found) continue;
        if (::rename(path.c_str(), name.c_str()) == 0) return {Kept::Renamed, name};
        return {};
    }
    return {};
}

}  // namespace engine
