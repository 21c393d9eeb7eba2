/*
 * Keeps one count per file system and name, and returns it while a fresh look at the file gives
 * the same stamp as the one stored with it.
 */
#include "level/SeasonCountCache.h"

#include <sys/stat.h>

#include "engine/FileSystem.h"

std::map<std::pair<const engine::FileSystem*, std::string>, SeasonCountCache::Entry>& SeasonCountCache::entries() {
    static std::map<std::pair<const engine::FileSystem*, std::string>, Entry> instance;
    return instance;
}

SeasonCountCache::Stamp SeasonCountCache::stampOf(const std::string& name) {
    Stamp stamp;
    stamp.path = engine::FileSystem::current().fullPathForFilename(name);
    if (stamp.path.empty()) return stamp;
    struct stat info {};
    if (::stat(stamp.path.c_str(), &info) != 0) {
        // The path resolves but stat fails, as for a packaged asset: size, time and inode stay 0,
        // so a later stamp differs only by path or kind.
        stamp.kind = Stamp::Asset;
        return stamp;
    }
    stamp.kind = Stamp::PlainFile;
    stamp.size = static_cast<int64_t>(info.st_size);
    stamp.modifiedNanos = static_cast<int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
    stamp.inode = static_cast<uint64_t>(info.st_ino);
    return stamp;
}

int SeasonCountCache::count(const std::string& name, const std::function<int()>& read) {
    // Taken before read() runs, so a file that changes during the read no longer matches the
    // stored stamp at the next call and is counted again.
    const Stamp stamp = stampOf(name);
    auto& cache = entries();
    const auto key = std::make_pair(&engine::FileSystem::current(), name);
    auto it = cache.find(key);
    if (it != cache.end() && it->second.stamp == stamp) return it->second.count;
    const int counted = read();
    cache[key] = Entry{stamp, counted};
    return counted;
}

void SeasonCountCache::forget() { entries().clear(); }
