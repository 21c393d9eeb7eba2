#pragma once

#include <string>

namespace engine {

// The names of the files kept beside a file that is replaced as a whole (a custom season, the
// settings store): the temporary file that a replacement writes and then renames over the target,
// and the copy of a damaged file that is kept aside before the file is replaced.
class ReplacementFiles {
public:
    ReplacementFiles() = delete;

    // "<path>.damaged": where a file that could not be read is kept, so that the player can get
    // it back.
    static std::string damagedPath(const std::string& path);

    // A temporary name for replacing `path`, in the same directory:
    // ".<file name>.tmp-<process id>-<serial>-<16 random hex digits>". The random part makes the
    // name one that nobody can plant a file or a link at beforehand; the process id lets a later
    // start-up tell the temporaries of dead processes.
    static std::string temporaryPath(const std::string& path, unsigned serial);

    // True when `fileName` is one of our temporary names (also of the form without the random part,
    // which earlier versions wrote) for the target file named `targetName`
    // (for any target when that is empty) and its process is no longer running, or is this one
    // (which has no replacement under way whenever it looks).
    static bool isStaleTemporary(const std::string& fileName, const std::string& targetName = {});

    // Removes the stale temporary files of one target; of every target in a directory. Nothing
    // else is touched. The number of files removed.
    static int removeStaleTemporaries(const std::string& path);
    static int removeStaleTemporariesIn(const std::string& directory);

    // The most damaged copies kept of one file: "<path>.damaged", then "<path>.damaged-2" up to
    // "<path>.damaged-<this>".
    static constexpr int MAX_DAMAGED_COPIES = 99;
    // The name of the `copy`-th damaged copy (from 1).
    static std::string damagedPath(const std::string& path, int copy);

    // How keepDamagedCopy kept the file.
    enum class Kept { No, Linked, Renamed };
    struct KeptCopy {
        Kept how = Kept::No;
        std::string path;  // the copy's name, when kept
    };
    // Keeps the file's present bytes under the first free damaged name, never over an earlier
    // copy: as a second name for the same file where the file system allows (the file then stays
    // in place), else by renaming it there. Kept::No when every name is taken or the file cannot
    // be kept; the file is then left as it is.
    static KeptCopy keepDamagedCopy(const std::string& path);
};

}  // namespace engine
