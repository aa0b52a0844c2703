// The service's clock: wall time in milliseconds, real or set by hand in tests.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

namespace backend {

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since the Unix epoch; stored in the database, so it must be wall time.
    virtual std::int64_t NowMs() const = 0;
};

class SystemClock final : public Clock {
public:
    std::int64_t NowMs() const override {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    }
};

// Time moves only when told, so lockouts and expiries can be stepped over exactly.
class ManualClock final : public Clock {
public:
    explicit ManualClock(std::int64_t startMs = 1'700'000'000'000) : nowMs_(startMs) {}
    std::int64_t NowMs() const override { return nowMs_.load(); }
    void AdvanceMs(std::int64_t ms) { nowMs_ += ms; }

private:
    std::atomic<std::int64_t> nowMs_;
};

}  // namespace backend
