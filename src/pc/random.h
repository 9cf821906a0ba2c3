// The runtime's random numbers: a 32-bit linear congruential seed.
#pragma once

#include <cstdint>

namespace pelzak {

// seed := seed × 134775813 + 1; returns the integer part of seed × n / 2^32.
std::uint16_t random_below(std::uint16_t n);
// seed := the time of day (hour, minute in the low half; second, hundredths in the high half).
void reseed_random();

}  // namespace pelzak
