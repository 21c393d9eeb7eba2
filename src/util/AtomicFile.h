#pragma once

#include <string>

// Replaces a file's content as one step: the new content goes to a fresh file beside the target
// (same directory, a name with a random part, created with O_EXCL), is flushed to disk, and is
// renamed over the target. A failure at any step leaves the target exactly as it was and removes
// the fresh file. A target that exists and is no regular file (a device, a FIFO, a directory) is
// refused: it is never renamed over. Fresh files that an interrupted
// replacement of the same target left behind (engine::ReplacementFiles names them) are removed
// first.
class AtomicFile {
public:
    AtomicFile() = delete;

    // The steps of a replacement, in order; tests make one of them fail.
    enum class Step { None, Create, Write, Sync, Close, Rename };

    // True when the target now holds `content`. An existing target keeps its permission bits; a
    // new one gets 0666 less the umask, as a plain file creation would. `error`, when given,
    // receives a short reason on failure.
    static bool replace(const std::string& path, const std::string& content, std::string* error = nullptr);

    // Makes the given step of the following replacements fail as the system call would (Step::None
    // restores normal operation). A Write failure happens after part of the content is written.
    static void failAtStepForTests(Step step);
};
