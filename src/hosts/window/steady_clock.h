// The host's clock: microseconds on the system's steady clock since the host started, less the
// time it stood still (while the window was away, the program's time does not pass).
#pragma once

#include <time.h>

#include <atomic>
#include <chrono>
#include <cstdint>

namespace pelzak::sdl {

class SteadyClock {
  public:
    std::int64_t now_us() const {
        const std::int64_t stopped = stopped_at_us_.load();
        return stopped >= 0 ? stopped : real_us() - lost_us_.load();
    }

    // The clock stands still from now on, until go_on.
    void stop() {
        if (stopped_at_us_.load() < 0) stopped_at_us_.store(now_us());
    }
    void go_on() {
        const std::int64_t stopped = stopped_at_us_.load();
        if (stopped < 0) return;
        lost_us_.store(real_us() - stopped);
        stopped_at_us_.store(-1);
    }
    bool stopped() const { return stopped_at_us_.load() >= 0; }

    // Sleeps until the clock shows time_us (on the running clock); Linux wakes about a tenth of
    // a millisecond late.
    void sleep_until(std::int64_t time_us) const {
        const auto deadline = start_ + std::chrono::microseconds(time_us + lost_us_.load());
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
    std::int64_t real_us() const {
        return std::chrono::duration_cast<std::chrono::microseconds>(
                   std::chrono::steady_clock::now() - start_)
            .count();
    }

    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    std::atomic<std::int64_t> lost_us_{0};
    std::atomic<std::int64_t> stopped_at_us_{-1};
};

}  // namespace pelzak::sdl
