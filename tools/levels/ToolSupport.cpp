/*
 * Small helpers for the commands: they turn paths and numbers from the command line into usable
 * values, explain why a path is no usable file, and build JSON texts. The JSON builders pass free
 * text through jsonString and add no newline, which the caller supplies.
 */
#include "ToolSupport.h"

#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/headless/JsonLineWriter.h"
#include "level/LevelData.h"
#include "level/LevelModel.h"
#include "util/BoundedFile.h"

std::string absolutePath(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    // The path is tidied as text, without looking at the disk: a/b/../c becomes a/c even if b is a
    // symbolic link. If no absolute path can be made, the path is returned as given.
    return ec ? path : absolute.lexically_normal().string();
}

std::string fileProblem(const std::string& path) {
    struct stat info {};
    // stat follows symbolic links, so a link is judged by its target. A path that cannot be
    // examined takes this branch as well.
    if (::stat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode)) {
        // A regular file that is too large says so; other reasons are the caller's to give.
        const BoundedFile::Result read = BoundedFile::read(path, BoundedFile::MAX_WHOLE_FILE_BYTES);
        // Relies on the error text starting with the path and two more characters; they are cut
        // off because callers print the file name themselves.
        return read.status == BoundedFile::Status::TooLarge ? " (" + read.error.substr(path.size() + 2) + ")" : "";
    }
    const char* kind = S_ISFIFO(info.st_mode)                           ? "a FIFO"
                       : S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) ? "a device"
                       : S_ISDIR(info.st_mode)                          ? "a directory"
                                                                        : "a socket";
    return std::string(" (") + kind + ", not a regular file)";
}

std::optional<int> parseInt(const std::string& text) {
    size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    if (i == text.size()) return std::nullopt;
    for (size_t j = i; j < text.size(); ++j) {
        // Checked by hand because strtol is more lenient: it skips leading spaces and would read
        // "12x" as 12.
        if (text[j] < '0' || text[j] > '9') return std::nullopt;
    }
    // strtol sets errno on overflow but does not clear it on success, so an old value must be
    // wiped first. The int limits matter where long is wider: 3000000000 fits a 64-bit long but
    // not an int.
    errno = 0;
    const long value = std::strtol(text.c_str(), nullptr, 10);
    if (errno == ERANGE || value < INT_MIN || value > INT_MAX) return std::nullopt;
    return static_cast<int>(value);
}

std::string jsonString(const std::string& text) { return engine::JsonLineWriter::quote(text); }

std::string seasonJson(const tSeason& header) {
    return "{\"season\":{\"version\":" + std::to_string(header.version) +
           ",\"level_cnt\":" + std::to_string(header.level_cnt) +
           ",\"encription\":" + (header.encription ? "true" : "false") + ",\"name\":" + jsonString(header.name) +
           ",\"author\":" + jsonString(header.author) + ",\"comments\":" + jsonString(header.comments) + "}}";
}

std::string levelJson(int number, const LevelData& level) {
    std::string out = "{\"level\":" + std::to_string(number) + ",\"author\":" + jsonString(level.getAuthor()) +
                      ",\"dots\":[";
    bool first = true;
    for (const auto& [pos, dot] : level.getDots()) {
        if (!first) out += ",";
        first = false;
        out += "[" + std::to_string(dot->idx) + "," + std::to_string(dot->type) + "," + std::to_string(dot->pos) + "]";
    }
    out += "],\"lines\":[";
    first = true;
    for (const tLineData* line : level.getLines()) {
        if (!first) out += ",";
        first = false;
        out += "[" + std::to_string(line->type) + "," + std::to_string(line->dot1) + "," +
               std::to_string(line->dot2) + "," + std::to_string(line->status) + "]";
    }
    out += "],\"solution\":[";
    for (size_t i = 0; i < level.getSolution().size(); ++i) {
        if (i > 0) out += ",";
        out += std::to_string(level.getSolution()[i]);
    }
    // The closing brace must stay the last character, because runShow inserts its "loaded" flag
    // just before it.
    return out + "]}";
}
