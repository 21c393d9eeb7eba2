/*
 * Finds and reads files from two sources: absolute names are files on disk, all others are assets
 * asked of the platform. fullPathForFilename makes that choice, and the existence test and the
 * reading both build on its result. Asset contents are kept in mAssets after the first request.
 */
#include "host/HostFileSystem.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "host/HostPlatform.h"

namespace fs = std::filesystem;

namespace {

bool isAbsolute(const std::string& name) { return !name.empty() && name.front() == '/'; }

bool isRegularFile(const std::string& path) {
    // With an error code the check does not throw on a file system error; it reports false.
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// An asset name as the host's packaging knows it: no leading "./", no empty or "." parts, and
// nothing that climbs out with "..".
std::optional<std::string> normalAssetPath(const std::string& name) {
    // "./a//b" becomes "a/b", while "a/../b" is refused outright instead of being resolved to "b".
    std::string out;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        const std::string part = name.substr(start, end - start);
        if (part == "..") return std::nullopt;
        if (!part.empty() && part != ".") {
            if (!out.empty()) out += '/';
            out += part;
        }
        start = end + 1;
    }
    if (out.empty()) return std::nullopt;
    return out;
}

}  // namespace

HostFileSystem::HostFileSystem(HostPlatform& platform, std::string writableDir)
    : mPlatform(platform), mWritableDir(std::move(writableDir)) {
    while (mWritableDir.size() > 1 && mWritableDir.back() == '/') mWritableDir.pop_back();
}

void HostFileSystem::addSearchPath(const std::string& path) { mSearchPaths.push_back(path); }

std::vector<std::string> HostFileSystem::getSearchPaths() const { return mSearchPaths; }

const std::optional<std::string>& HostFileSystem::asset(const std::string& path) const {
    auto it = mAssets.find(path);
    // A missing asset is remembered as well, so the platform is asked once per path.
    if (it == mAssets.end()) it = mAssets.emplace(path, mPlatform.readAsset(path)).first;
    return it->second;
}

std::string HostFileSystem::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return {};
    if (isAbsolute(name)) return isRegularFile(name) ? name : std::string();
    std::vector<std::string> candidates;
    for (const auto& dir : mSearchPaths) {
        if (isAbsolute(dir)) {
            // Disk directories are tested at once, before any asset, so a file there wins even
            // over an asset directory added earlier.
            const std::string path = dir + "/" + name;
            if (isRegularFile(path)) return path;
            continue;
        }
        candidates.push_back(dir + "/" + name);
    }
    // The name without a directory is tried last.
    candidates.push_back(name);
    for (const auto& candidate : candidates) {
        const auto path = normalAssetPath(candidate);
        // This test loads the asset, so a following read is served from mAssets.
        if (path && asset(*path)) return *path;
    }
    return {};
}

bool HostFileSystem::isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }

std::optional<std::string> HostFileSystem::readWholeFile(const std::string& name) const {
    const std::string path = fullPathForFilename(name);
    if (path.empty()) return std::nullopt;
    if (!isAbsolute(path)) return asset(path);
    return readPlainFile(path);
}

std::string HostFileSystem::getWritablePath() const { return mWritableDir; }
