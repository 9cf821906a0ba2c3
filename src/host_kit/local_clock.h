// The time of day from the system clock, in the local time zone: what a PC's clock showed.
#pragma once

#include "host_kit/host.h"

namespace pelzak {

LocalTime system_local_time();

}  // namespace pelzak
