#include "host/phone/HostFileSystem.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "host/phone/HostPlatform.h"

namespace fs = std::filesystem;

namespace {

bool isAbsolute(const std::string& name) { return !name.empty() && name.front() == '/'; }

bool isRegularFile(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// An asset name as the host's packaging knows it: no leading "./", no empty or "." parts, and
// nothing that climbs out with "..".
std::optional<std::string> normalAssetPath(const std::string& name) {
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
    if (it == mAssets.end()) it = mAssets.emplace(path, mPlatform.readAsset(path)).first;
    return it->second;
}

std::string HostFileSystem::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return {};
    if (isAbsolute(name)) return isRegularFile(name) ? name : std::string();
    const auto normal = normalAssetPath(name);
    if (!normal) return {};
    // A name that already starts with a search path is an asset path (what an earlier look-up
    // gave, or the caller's own): it is looked up as it is, never below a search path again.
    for (const auto& dir : mSearchPaths) {
        if (isAbsolute(dir)) continue;
        const auto prefix = normalAssetPath(dir);
        if (prefix && normal->size() > prefix->size() && normal->compare(0, prefix->size(), *prefix) == 0 &&
            (*normal)[prefix->size()] == '/') {
            return asset(*normal) ? *normal : std::string();
        }
    }
    // Every packaged file lives below a search path, so the package's top level is asked only when
    // there is no relative search path at all: a miss here is a file that does not exist.
    bool anyRelative = false;
    for (const auto& dir : mSearchPaths) {
        if (isAbsolute(dir)) {
            const std::string path = dir + "/" + name;
            if (isRegularFile(path)) return path;
            continue;
        }
        anyRelative = true;
        const auto path = normalAssetPath(dir + "/" + name);
        if (path && asset(*path)) return *path;
    }
    if (!anyRelative && asset(*normal)) return *normal;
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
