#pragma once

#include <cstdint>
#include <memory>

namespace engine {

// The wall clock as the game reads it: real time, or virtual time in headless runs and tests.
class Clock {
public:
    virtual ~Clock() = default;
    // Microseconds since the epoch (a virtual clock starts at an arbitrary fixed point).
    virtual int64_t nowMicros() const = 0;

    // The process-wide clock. The real clock serves until another one is installed.
    static Clock& current();
    static void install(std::unique_ptr<Clock> clock);
};

class RealClock : public Clock {
public:
    int64_t nowMicros() const override;
};

// Time that passes only when advanced.
class VirtualClock : public Clock {
public:
    explicit VirtualClock(int64_t startMicros = 1'700'000'000'000'000) : mNow(startMicros) {}
    int64_t nowMicros() const override { return mNow; }
    void advanceMicros(int64_t micros) { mNow += micros; }
    void setMicros(int64_t micros) { mNow = micros; }

private:
    int64_t mNow;
};

}  // namespace engine
