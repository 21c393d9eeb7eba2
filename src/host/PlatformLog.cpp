/*
 * Holds the process's one log, making a StandardErrorLog on demand when none is installed.
 */
#include "host/PlatformLog.h"

#include "host/StandardErrorLog.h"

namespace {
std::unique_ptr<PlatformLog>& installed() {
    static std::unique_ptr<PlatformLog> instance;
    return instance;
}
}  // namespace

PlatformLog& PlatformLog::current() {
    auto& instance = installed();
    if (!instance) instance = std::make_unique<StandardErrorLog>();
    return *instance;
}

// Destroys the previous log, ending references current() gave out; after null, the next current()
// makes the default again.
void PlatformLog::install(std::unique_ptr<PlatformLog> log) { installed() = std::move(log); }
