#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The file utilities: where assets are looked up, whether a file exists, whole-file reads, and the
// writable directory. Names that are not absolute are looked up in the search paths in order.
class FileSystem {
public:
    virtual ~FileSystem() = default;

    // Appends a search path after those already present. A relative path is taken relative to the
    // asset root of the implementation.
    virtual void addSearchPath(const std::string& path) = 0;
    virtual std::vector<std::string> getSearchPaths() const = 0;
    // The full path of the first match of the name, or an empty text when there is none.
    virtual std::string fullPathForFilename(const std::string& name) const = 0;
    virtual bool isFileExist(const std::string& name) const = 0;
    // The whole file, or nothing when it is missing or unreadable.
    virtual std::optional<std::string> readWholeFile(const std::string& name) const = 0;
    // The writable directory, without a trailing slash.
    virtual std::string getWritablePath() const = 0;

    // The process-wide file utilities. A plain-filesystem instance rooted at the working directory
    // serves until another one is installed.
    static FileSystem& current();
    // The bytes of a plain file at `path` in one sized read (season files are read whole on every
    // level load, so no stream copies); none when it cannot be read, is no regular file or is
    // larger than BoundedFile::MAX_WHOLE_FILE_BYTES.
    static std::optional<std::string> readPlainFile(const std::string& path);
    static void install(std::unique_ptr<FileSystem> fs);
};

}  // namespace engine
