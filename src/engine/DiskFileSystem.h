#pragma once

#include <string>
#include <vector>

#include "engine/FileSystem.h"

namespace engine {

// File utilities over the plain filesystem: an asset root, search paths below it (or absolute),
// and a writable directory that is created on demand.
class DiskFileSystem : public FileSystem {
public:
    DiskFileSystem(std::string assetRoot, std::string writableDir);

    void addSearchPath(const std::string& path) override;
    std::vector<std::string> getSearchPaths() const override;
    std::string fullPathForFilename(const std::string& name) const override;
    bool isFileExist(const std::string& name) const override;
    std::optional<std::string> readWholeFile(const std::string& name) const override;
    std::string getWritablePath() const override;

private:
    std::string mAssetRoot;
    std::string mWritableDir;
    std::vector<std::string> mSearchPaths;
};

}  // namespace engine
