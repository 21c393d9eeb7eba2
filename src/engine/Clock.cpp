#include "engine/Clock.h"

#include <sys/time.h>

namespace engine {

namespace {
std::unique_ptr<Clock>& installed() {
    // Never destroyed, like the scene runner (SceneRunner::current): at exit the service stays
    // installed, and nothing of it runs during static destruction.
    static auto* const instance = new std::unique_ptr<Clock>();
    return *instance;
}
}  // namespace

Clock& Clock::current() {
    auto& instance = installed();
    if (!instance) instance = std::make_unique<RealClock>();
    return *instance;
}

void Clock::install(std::unique_ptr<Clock> clock) { installed() = std::move(clock); }

int64_t RealClock::nowMicros() const {
    timeval tv{};
    gettimeofday(&tv, nullptr);
    return static_cast<int64_t>(tv.tv_sec) * 1'000'000 + tv.tv_usec;
}

}  // namespace engine
