// A nudge between the front and the workers of one process: a worker waits for a new job, the
// front for an answer, each at most `longest` so that jobs and answers from other processes
// (which share only the database) are seen too.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace pelzak::hall {

class Wakeup {
  public:
    void notify() {
        {
            const std::scoped_lock lock(mutex_);
            ++generation_;
        }
        changed_.notify_all();
    }
    std::uint64_t generation() {
        const std::scoped_lock lock(mutex_);
        return generation_;
    }
    // Returns at the first notify after `seen` was read, or after `longest`.
    void wait(std::uint64_t seen, std::chrono::milliseconds longest) {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, longest, [&] { return generation_ != seen || stopping_; });
    }
    void stop() {
        {
            const std::scoped_lock lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
    }
    bool stopping() {
        const std::scoped_lock lock(mutex_);
        return stopping_;
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::uint64_t generation_ = 0;
    bool stopping_ = false;
};

}  // namespace pelzak::hall
