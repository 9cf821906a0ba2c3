#include "runs/token_clock.h"

namespace pelzak {

namespace {
constexpr std::int64_t day_cs = 24LL * 60 * 60 * 100;
}

LocalTime time_of_day_after(std::int64_t clock_cs, std::int64_t elapsed_us) {
    const std::int64_t cs = ((clock_cs + elapsed_us / 10'000) % day_cs + day_cs) % day_cs;
    LocalTime t;
    t.hour = static_cast<std::uint8_t>(cs / 360000);
    t.minute = static_cast<std::uint8_t>(cs / 6000 % 60);
    t.second = static_cast<std::uint8_t>(cs / 100 % 60);
    t.hundredths = static_cast<std::uint8_t>(cs % 100);
    return t;
}

LocalTime TokenClockHost::local_time() {
    if (!decided_) {
        decided_ = true;
        if (arrived_) token_ = arrived_();
    }
    if (!token_) return inner_.local_time();
    return time_of_day_after(token_->clock_cs, inner_.now_us());
}

}  // namespace pelzak
