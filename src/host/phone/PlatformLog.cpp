#include "host/phone/PlatformLog.h"

#include "host/phone/StandardErrorLog.h"

namespace {
std::unique_ptr<PlatformLog>& installed() {
    // Never destroyed, like the scene runner (SceneRunner::current): at exit the service stays
    // installed, and nothing of it runs during static destruction.
    static auto* const instance = new std::unique_ptr<PlatformLog>();
    return *instance;
}
}  // namespace

PlatformLog& PlatformLog::current() {
    auto& instance = installed();
    if (!instance) instance = std::make_unique<StandardErrorLog>();
    return *instance;
}

void PlatformLog::install(std::unique_ptr<PlatformLog> log) { installed() = std::move(log); }
