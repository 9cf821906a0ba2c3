// The host's clock: microseconds on the system's steady clock since the host started.
#pragma once

#include <time.h>

#include <chrono>
#include <cstdint>

namespace pelzak::sdl {

class SteadyClock {
  public:
    std::int64_t now_us() const {
        return std::chrono::duration_cast<std::chrono::microseconds>(
                   std::chrono::steady_clock::now() - start_)
            .count();
    }

    // Sleeps until the clock shows time_us; Linux wakes about a tenth of a millisecond late.
    void sleep_until(std::int64_t time_us) const {
        const auto deadline = start_ + std::chrono::microseconds(time_us);
        const auto since_epoch =
            std::chrono::duration_cast<std::chrono::nanoseconds>(deadline.time_since_epoch());
        timespec ts{};
        ts.tv_sec = static_cast<time_t>(since_epoch.count() / 1'000'000'000);
        ts.tv_nsec = static_cast<long>(since_epoch.count() % 1'000'000'000);
        // steady_clock is CLOCK_MONOTONIC on Linux; a signal cuts the sleep short, which the
        // callers want (they look at what came and sleep again).
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr);
    }

  private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace pelzak::sdl
