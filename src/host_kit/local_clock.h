// The time of day from the system clock, in the local time zone: what a PC's clock showed.
#pragma once

#include <cstdint>

#include "host_kit/host.h"

namespace pelzak {

LocalTime system_local_time();

// The time of day elapsed_us after a start at clock_cs (hundredths since midnight), wrapping
// at midnight: a clock of the day that a run's own clock drives.
LocalTime time_of_day_after(std::int64_t clock_cs, std::int64_t elapsed_us);

}  // namespace pelzak
