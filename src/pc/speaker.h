// The PC speaker, driven through the timer's divisor.
#pragma once

#include <cstdint>

#include "host_kit/pit_clock.h"

namespace pelzak {

// A continuous tone of pit_frequency_hz / (pit_frequency_hz / frequency_hz) Hz until sound_off;
// 18 Hz or less changes nothing.
void sound_on(std::uint16_t frequency_hz);
void sound_off();

}  // namespace pelzak
