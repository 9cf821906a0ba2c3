// The millisecond wait.
#pragma once

#include <cstdint>

namespace pelzak {

// Waits n milliseconds; keys pressed meanwhile stay queued.
void delay_ms(std::uint16_t n);

}  // namespace pelzak
