#pragma once

#include <cstdio>

#include "host/phone/PlatformLog.h"

// The log of desktop and headless runs: one line "P/tag: text" per entry on standard error (P is
// D, I, W or E), never on standard output.
class StandardErrorLog : public PlatformLog {
public:
    // The stream is for tests; it must outlive the log.
    explicit StandardErrorLog(std::FILE* stream = stderr) : mStream(stream) {}

    void write(LogPriority priority, const std::string& tag, const std::string& text) override;

    static char priorityLetter(LogPriority priority);

private:
    std::FILE* mStream;
};
