/*
 * Chooses once between the token's clock and the inner host's.
 */
#include "runs/token_clock.h"

namespace pelzak {

LocalTime TokenClockHost::local_time() {
    if (!decided_) {
        // Set even when no token has come, so arrived_ is not asked again.
        decided_ = true;
        if (arrived_) token_ = arrived_();
    }
    if (!token_) return inner_.local_time();
    return time_of_day_after(token_->clock_cs, inner_.now_us());
}

}  // namespace pelzak
