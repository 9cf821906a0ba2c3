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

}  // namespace pelzak
