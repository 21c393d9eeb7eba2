#pragma once

#include "host/phone/PlatformLog.h"

// The phone's system log (logcat), through the platform's log library. The library's write
// function is bound weakly: a phone build links the library and the function is there; a desktop
// build of the phone library has no such library, and isAvailable() then says so.
class AndroidLog : public PlatformLog {
public:
    // True when the platform's log function was bound.
    static bool isAvailable();

    // Drops the line when the log function is not available.
    void write(LogPriority priority, const std::string& tag, const std::string& text) override;

    // The platform log's priority numbers.
    static int platformPriority(LogPriority priority);
};
