/*
 * Resolves file names to paths on disk and reads whole files through them. Existence checks and
 * reads by name share one lookup, so both mean the same file by a name. That lookup runs again on
 * each call, so a file that appears later is found without any reset.
 */
#include "engine/DiskFileSystem.h"

#include <filesystem>
#include <system_error>

#include "util/BoundedFile.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
std::unique_ptr<FileSystem>& installed() {
    // Never destroyed, like the scene runner (SceneRunner::current): at exit the service stays
    // installed, and nothing of it runs during static destruction.
    static auto* const instance = new std::unique_ptr<FileSystem>();
    return *instance;
}

// The error_code overload makes a missing or unreachable path answer false instead of throwing.
bool isRegularFile(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}
}  // namespace

FileSystem& FileSystem::current() {
    auto& instance = installed();
    if (!instance) instance = std::make_unique<DiskFileSystem>(".", ".");
    return *instance;
}

// The former instance is destroyed here, so a reference taken earlier from current() must not be
// used afterwards.
void FileSystem::install(std::unique_ptr<FileSystem> fs) { installed() = std::move(fs); }

// Trailing slashes are dropped, so "save//" becomes "save"; the size check keeps a lone "/"
// intact.
DiskFileSystem::DiskFileSystem(std::string assetRoot, std::string writableDir)
    : mAssetRoot(std::move(assetRoot)), mWritableDir(std::move(writableDir)) {
    while (mWritableDir.size() > 1 && mWritableDir.back() == '/') mWritableDir.pop_back();
}

void DiskFileSystem::addSearchPath(const std::string& path) {
    fs::path p(path);
    // With the asset root "data", "img" is stored as "data/img"; whether it exists is not checked.
    mSearchPaths.push_back(p.is_absolute() ? p.string() : (fs::path(mAssetRoot) / p).string());
}

std::vector<std::string> DiskFileSystem::getSearchPaths() const { return mSearchPaths; }

std::string DiskFileSystem::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return {};
    if (fs::path(name).is_absolute()) return isRegularFile(name) ? name : std::string();
    // The first match wins, so paths added earlier hide same-named files in later ones and in the
    // asset root.
    for (const auto& dir : mSearchPaths) {
        const std::string candidate = (fs::path(dir) / name).string();
        if (isRegularFile(candidate)) return candidate;
    }
    const std::string atRoot = (fs::path(mAssetRoot) / name).string();
    return isRegularFile(atRoot) ? atRoot : std::string();
}

bool DiskFileSystem::isFileExist(const std::string& name) const {
    return !fullPathForFilename(name).empty();
}

std::optional<std::string> DiskFileSystem::readWholeFile(const std::string& name) const {
    const std::string path = fullPathForFilename(name);
    if (path.empty()) return std::nullopt;
    return readPlainFile(path);
}

std::optional<std::string> FileSystem::readPlainFile(const std::string& path) {
    BoundedFile::Result read = BoundedFile::read(path, BoundedFile::MAX_WHOLE_FILE_BYTES);
    if (!read.ok()) return std::nullopt;
    return std::move(read.content);
}

std::string DiskFileSystem::getWritablePath() const {
    std::error_code ec;
    // An error is ignored here: the path is returned even when the directory could not be created.
    fs::create_directories(mWritableDir, ec);
    return mWritableDir;
}

}  // namespace engine
