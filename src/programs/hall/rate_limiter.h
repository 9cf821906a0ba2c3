// How many requests one address may make: a bucket per address that holds up to `per_minute`
// requests and refills at that rate, so a burst beyond it waits for the bucket to fill again.
#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace pelzak::hall {

class RateLimiter {
  public:
    using Clock = std::chrono::steady_clock;

    explicit RateLimiter(int per_minute) : per_minute_(per_minute) {}

    // Whether one more request from the address is allowed at `now` (and counts it if so).
    bool allow(const std::string& address, Clock::time_point now);

  private:
    struct Bucket {
        double requests_left = 0;
        Clock::time_point filled;
    };
    void forget_full_buckets(Clock::time_point now);

    int per_minute_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace pelzak::hall
