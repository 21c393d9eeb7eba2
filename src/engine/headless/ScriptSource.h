#pragma once

#include <cstddef>
#include <istream>
#include <string>

namespace engine {

// Where the lines of a script come from: a regular file, read whole (at most MAX_SCRIPT_BYTES),
// or a stream such as standard input, read line by line as it comes so that a program feeding it
// sees each answer first. A line longer than MAX_LINE_BYTES ends the script with an error, so an
// endless line (standard input from /dev/zero) is never collected.
class ScriptSource {
public:
    static constexpr size_t MAX_LINE_BYTES = 4096;
    static constexpr size_t MAX_SCRIPT_BYTES = 16u << 20;

    // False with a message when the path is no regular file (a FIFO, a device, a directory), is
    // larger than MAX_SCRIPT_BYTES or cannot be read.
    bool openFile(const std::string& path, std::string& error);
    void openStream(std::istream& in);

    // The next line, without its line end; false at the end of the script, or at a line that is
    // too long (error() then says which).
    bool next(std::string& line);
    const std::string& error() const { return mError; }

private:
    std::istream* mStream = nullptr;
    std::string mText;
    size_t mAt = 0;
    int mLineNumber = 0;
    bool mEnded = false;
    std::string mError;

    void tooLong();
};

}  // namespace engine
