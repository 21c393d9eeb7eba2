#pragma once

#include <memory>
#include <string>

// How urgent a log line is; the platform log may filter by it.
enum class LogPriority { Debug, Info, Warning, Error };

// The platform's log: the phone's system log, or standard error on a desktop. The game writes a
// single line to it, when the phone library is loaded; nothing goes to standard output, which a
// headless run keeps for its JSON lines.
class PlatformLog {
public:
    virtual ~PlatformLog() = default;

    virtual void write(LogPriority priority, const std::string& tag, const std::string& text) = 0;

    // The process-wide log. Standard error serves until another one is installed.
    static PlatformLog& current();
    static void install(std::unique_ptr<PlatformLog> log);
};
