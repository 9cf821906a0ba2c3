/*
 * Limits requests with a bucket for each address, all under one mutex. No timer refills them:
 * allow adds what the time since the last refill has earned, then takes one request if a whole one
 * is there.
 */
#include "rate_limiter.h"

#include <algorithm>

namespace pelzak::hall {
namespace {

// Beyond this many addresses, the ones whose bucket is full again are dropped.
constexpr std::size_t addresses_kept = 10000;

}  // namespace

bool RateLimiter::allow(const std::string& address, Clock::time_point now) {
    // A limit of zero or less turns limiting off.
    if (per_minute_ <= 0) return true;
    const std::scoped_lock lock(mutex_);
    if (buckets_.size() > addresses_kept) forget_full_buckets(now);
    const auto [it, added] = buckets_.try_emplace(address, Bucket{double(per_minute_), now});
    Bucket& bucket = it->second;
    const double minutes =
        std::chrono::duration<double, std::ratio<60>>(now - bucket.filled).count();
    // At 30 a minute, 4 seconds add 2 requests, up to the cap of 30. Threads may get the lock in
    // another order than they read the clock, so an earlier `now` adds nothing and does not move
    // the time back.
    if (minutes > 0) {
        bucket.requests_left =
            std::min<double>(per_minute_, bucket.requests_left + minutes * per_minute_);
        bucket.filled = now;
    }
    if (bucket.requests_left < 1) return false;
    bucket.requests_left -= 1;
    return true;
}

// Forgetting a full bucket changes no answer, as a new one starts full. The caller must hold the
// mutex.
void RateLimiter::forget_full_buckets(Clock::time_point now) {
    std::erase_if(buckets_, [&](const auto& entry) {
        const double minutes =
            std::chrono::duration<double, std::ratio<60>>(now - entry.second.filled).count();
        return entry.second.requests_left + minutes * per_minute_ >= per_minute_;
    });
}

}  // namespace pelzak::hall
