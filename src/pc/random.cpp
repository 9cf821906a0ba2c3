/*
 * Keeps one 32-bit seed for the program, which random_below steps and scales and reseed_random
 * replaces from the host's clock.
 */
#include "pc/random.h"

#include "pc/own/machine_core.h"
#include "pc/own/module_side.h"
#include "pc/own/trace.h"

namespace pelzak {

namespace {
std::uint32_t seed = 0;
}

void reset_random() {
    seed = 0;
}

std::uint16_t random_below(std::uint16_t n) {
    seed = seed * 134775813u + 1u;
    // With n = 6 a seed of 0x80000000 gives 3; the result stays below n, except that n = 0 gives
    // 0.
    const auto result = static_cast<std::uint16_t>((std::uint64_t{seed} * n) >> 32);
    trace_call("random_below", {n, result});
    return result;
}

void reseed_random() {
    trace_call("reseed_random");
    const LocalTime t = host().local_time();
    const std::uint32_t low = t.hour * 256u + t.minute;
    const std::uint32_t high = t.second * 256u + t.hundredths;
    seed = (high << 16) | low;
}

}  // namespace pelzak
