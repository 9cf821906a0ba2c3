/*
 * Makes times of day to the hundredth of a second, either from the system clock or by counting on
 * from a given start.
 */
#include "host_kit/local_clock.h"

#include <algorithm>
#include <chrono>
#include <ctime>

namespace pelzak {

LocalTime system_local_time() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    // Taken from the same reading as the seconds; a second reading could already lie in the next
    // second.
    const auto micros =
        std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count() %
        1'000'000;
    LocalTime t;
    t.hour = static_cast<std::uint8_t>(local.tm_hour);
    t.minute = static_cast<std::uint8_t>(local.tm_min);
    t.second = static_cast<std::uint8_t>(std::min(local.tm_sec, 59));  // a leap second
    t.hundredths = static_cast<std::uint8_t>(micros / 10'000);
    return t;
}

LocalTime time_of_day_after(std::int64_t clock_cs, std::int64_t elapsed_us) {
    constexpr std::int64_t day_cs = 24LL * 60 * 60 * 100;
    // The second % keeps a negative sum within the day. From 8,639,990, 250,000 µs add 25:
    // 8,640,015 wraps to 15, which is 00:00:00.15.
    const std::int64_t cs = ((clock_cs + elapsed_us / 10'000) % day_cs + day_cs) % day_cs;
    LocalTime t;
    t.hour = static_cast<std::uint8_t>(cs / 360000);
    t.minute = static_cast<std::uint8_t>(cs / 6000 % 60);
    t.second = static_cast<std::uint8_t>(cs / 100 % 60);
    t.hundredths = static_cast<std::uint8_t>(cs % 100);
    return t;
}

}  // namespace pelzak
