// The PC's timer chip: its input clock, which a divisor cuts into the speaker's tone.
#pragma once

#include <cstdint>

namespace pelzak {

inline constexpr std::uint32_t pit_frequency_hz = 1193181;

}  // namespace pelzak
