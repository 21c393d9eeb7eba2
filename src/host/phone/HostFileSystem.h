#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/FileSystem.h"

class HostPlatform;

// The phone's file utilities. Assets are the host's packaged files, read through
// HostPlatform::readAsset: a relative name is looked up as "<search path>/<name>" for each search
// path in order; a name that already starts with a search path (an asset path such as
// "res/main_bg.png") is looked up as it is, and the package's top level only when no search path
// is set, so that the host is asked only for paths that can exist. Packaged files never change while the game runs, so each
// asset is read once and kept (missing ones too). Absolute names are plain files, which is how the
// game reaches its writable directory (custom seasons, the settings store).
class HostFileSystem : public engine::FileSystem {
public:
    // The platform must outlive the file system.
    HostFileSystem(HostPlatform& platform, std::string writableDir);

    void addSearchPath(const std::string& path) override;
    std::vector<std::string> getSearchPaths() const override;
    std::string fullPathForFilename(const std::string& name) const override;
    bool isFileExist(const std::string& name) const override;
    std::optional<std::string> readWholeFile(const std::string& name) const override;
    std::string getWritablePath() const override;

private:
    // The asset's bytes, read through the host on the first request.
    const std::optional<std::string>& asset(const std::string& path) const;

    HostPlatform& mPlatform;
    std::string mWritableDir;
    std::vector<std::string> mSearchPaths;
    mutable std::map<std::string, std::optional<std::string>> mAssets;
};
