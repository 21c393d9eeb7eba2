#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>

namespace engine {
class FileSystem;
}

// The level counts of season files, kept between calls so that reading progress as one number
// (which sums the built-in seasons) does not parse three season files every time. A count is
// read again when its file is no longer the one it was read from: a plain file whose size,
// modification time or inode changed, or one that appeared or went; a packaged asset that is no
// plain file never changes. The level store also forgets every count when it writes a season.
class SeasonCountCache {
public:
    // The count of the season file `name` (as the installed file utilities resolve it), from
    // `read` when not known yet or the file changed.
    static int count(const std::string& name, const std::function<int()>& read);
    // Every count is read again at its next request.
    static void forget();

private:
    struct Stamp {
        enum Kind { Missing, PlainFile, Asset } kind = Missing;
        std::string path;
        int64_t size = 0;
        int64_t modifiedNanos = 0;
        uint64_t inode = 0;
        bool operator==(const Stamp&) const = default;
    };
    static Stamp stampOf(const std::string& name);

    struct Entry {
        Stamp stamp;
        int count = 0;
    };
    static std::map<std::pair<const engine::FileSystem*, std::string>, Entry>& entries();
};
