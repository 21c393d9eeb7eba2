#pragma once

#include "host/phone/PlatformLog.h"

// The phone's system log (logcat), through the platform's log library. The library's write
// function is bound weakly: a phone build links the library and the function is there; a desktop
// build of the phone library has no such library, and isAvailable() then says so.
class AndroidLog : public PlatformLog {
public:
    // The shape of the log library's write function: priority number, tag, text.
    using WriteFunction = int (*)(int priority, const char* tag, const char* text);

    // Writes through the log library's function; null where the library is not there.
    AndroidLog();
    // Writes through `sink` instead (null drops every line): what the lines carry, without logcat.
    explicit AndroidLog(WriteFunction sink) : mSink(sink) {}

    // True when the platform's log function was bound.
    static bool isAvailable();

    // Drops the line when there is no function to write through.
    void write(LogPriority priority, const std::string& tag, const std::string& text) override;

    // The platform log's priority numbers.
    static int platformPriority(LogPriority priority);

private:
    WriteFunction mSink;
};
