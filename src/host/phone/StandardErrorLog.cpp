/*
 * Builds each log entry as one string and hands it to the C stream in a single write.
 */
#include "host/phone/StandardErrorLog.h"

char StandardErrorLog::priorityLetter(LogPriority priority) {
    switch (priority) {
        case LogPriority::Debug: return 'D';
        case LogPriority::Info: return 'I';
        case LogPriority::Warning: return 'W';
        case LogPriority::Error: return 'E';
    }
    // Reached only by a value cast from outside the enumerators.
    return '?';
}

void StandardErrorLog::write(LogPriority priority, const std::string& tag, const std::string& text) {
    // One formatted write per line, so lines of several threads do not interleave.
    std::string line;
    line.reserve(tag.size() + text.size() + 4);
    line += priorityLetter(priority);
    line += '/';
    line += tag;
    line += ": ";
    line += text;
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), mStream);
    // Pushes the line out at once even when the stream is a buffered file.
    std::fflush(mStream);
}
