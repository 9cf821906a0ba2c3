/*
 * Waits on the host's clock, n milliseconds as n × 1000 microseconds, then drains the input; zero
 * is only traced.
 */
#include "pc/timing.h"

#include "pc/own/machine_core.h"
#include "pc/own/repeated_drawing.h"
#include "pc/own/trace.h"

namespace pelzak {

void delay_ms(std::uint16_t n) {
    trace_call("delay_ms", {n});
    if (n == 0) return;
    end_drawing_pass();
    Host& h = host();
    h.wait_until(h.now_us() + std::int64_t{n} * 1000);
    core().input.before_other_poll();
    drain_input();
}

}  // namespace pelzak
