#include "pc/speaker.h"

#include "pc/own/machine_core.h"
#include "pc/own/trace.h"

namespace pelzak {

void sound_on(std::uint16_t frequency_hz) {
    trace_call("sound_on", {frequency_hz});
    if (frequency_hz <= 18) return;  // the divisor would not fit the timer's 16 bits
    host().speaker(true, static_cast<std::uint16_t>(pit_frequency_hz / frequency_hz));
}

void sound_off() {
    trace_call("sound_off");
    host().speaker(false, 0);
}

}  // namespace pelzak
