#pragma once

#include <cstddef>
#include <string>

// Reads a file that the player or the system put in place (settings, season files, scripts,
// string tables, texts to import) with two guarantees: only a regular file is read, so a FIFO, a
// device or a directory at the path is refused at once instead of blocking or streaming without
// end; and at most `maxBytes` are read, so a file beyond the size its format needs is refused
// with a clear error instead of filling the memory.
class BoundedFile {
public:
    BoundedFile() = delete;

    enum class Status {
        Ok,
        Missing,     // nothing at the path
        NotRegular,  // a FIFO, a device, a directory or a socket (also behind a symbolic link)
        TooLarge,    // more than maxBytes
        Unreadable,  // no permission, or a read error
    };

    struct Result {
        Status status = Status::Unreadable;
        std::string content;  // the whole file when status is Ok
        std::string error;    // otherwise "PATH: REASON", such as "PATH: a FIFO, not a regular file"

        bool ok() const { return status == Status::Ok; }
    };

    // The size limits of the files the game and the tool read, in bytes.
    static constexpr size_t MAX_SETTINGS_BYTES = 4u << 20;
    static constexpr size_t MAX_SCRIPT_BYTES = 16u << 20;
    static constexpr size_t MAX_STRING_TABLE_BYTES = 1u << 20;
    // Every other file read whole from disk: season files (a season of ten thousand levels takes
    // about 15 MB), pictures and sounds.
    static constexpr size_t MAX_WHOLE_FILE_BYTES = 32u << 20;

    static Result read(const std::string& path, size_t maxBytes);
};
