#pragma once

#include <map>
#include <set>
#include <string>
#include <variant>

#include "engine/KeyValueMap.h"
#include "engine/KeyValueStore.h"

namespace engine {

// The key-value store kept as a small text file. The file is read once when the store is made and
// replaced as a whole on every change: written to a temporary file in the same directory, flushed
// to the disk, then renamed over the old one, so a crash at any moment leaves either the old or
// the new file. Several stores on one file (two windows of the game) share it: every write takes
// the file's lock (FileLock), reads the file afresh under it and writes back what it holds with
// only the keys this store changed since its last write put on top, so one window's change never
// wipes another's. A key changed in both is the later writer's. A file that cannot be parsed
// (damaged, or not ours) reads as empty, so every default applies; it is kept beside the store as
// "<name>.damaged" (".damaged-2" and on when that is taken; an earlier copy is never overwritten).
// Temporary files of writes that were cut short are removed when the store is made and before each
// write. A write that fails keeps the change in memory, tells the save-failure handler, and is
// tried again at the next change.
class FileKeyValueStore : public KeyValueStore {
public:
    enum LoadState {
        LOAD_MISSING = 0,  // no file yet: a fresh install
        LOAD_OK = 1,
        LOAD_DAMAGED = 2,  // unreadable or not in the store's format; read as empty
    };

    static constexpr const char* DEFAULT_FILE_NAME = "settings.kv";

    // A store in the writable directory of the installed file utilities.
    FileKeyValueStore();
    FileKeyValueStore(std::string directory, std::string fileName = DEFAULT_FILE_NAME);

    bool getBool(const std::string& key, bool defaultValue) const override;
    int getInt(const std::string& key, int defaultValue) const override;
    void setBool(const std::string& key, bool value) override;
    void setInt(const std::string& key, int value) override;
    std::map<std::string, std::string> entries() const override;

    LoadState loadState() const { return mLoadState; }
    // False while the file lags behind memory because the last write failed; the old file then
    // stays as it was, and the next change tries to write everything again.
    bool isSaved() const { return mSaved; }
    // Why the last write failed (empty after a success).
    const std::string& lastError() const { return mLastError; }
    const std::string& filePath() const { return mPath; }

private:
    using Value = KeyValueMap::Value;

    void load();
    void keepDamagedAside();
    void set(const std::string& key, Value value);
    bool save();

    std::string mDirectory;
    std::string mPath;
    KeyValueMap mValues;
    LoadState mLoadState = LOAD_MISSING;
    bool mSaved = true;
    // Keys changed here and not yet written.
    std::set<std::string> mChanged;
    std::string mLastError;
    // The player has been told of the failures since the last successful write.
    bool mFailureTold = false;
};

}  // namespace engine
