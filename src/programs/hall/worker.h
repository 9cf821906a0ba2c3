// A verification worker: takes the oldest job from the queue, plays its replay, judges it, and
// stores the run with its answer, or the refusal alone. Workers share nothing but the database,
// so they run as threads of the hall or as processes on other machines alike.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "database.h"
#include "judgement.h"
#include "verifier.h"
#include "wakeup.h"

namespace pelzak::hall {

struct WorkerSettings {
    TokenTimes token_times;
    // A job taken this long ago and never answered belongs to a worker that died.
    std::chrono::milliseconds stale_after{std::chrono::minutes(2)};
    std::chrono::milliseconds idle_poll{200};
};

using Log = std::function<void(const std::string&)>;

class Worker {
  public:
    using Opener = std::function<std::unique_ptr<Database>()>;

    // open: a new connection, made again after the database failed.
    Worker(Opener open, const Verifier& verifier, WorkerSettings settings, Wakeup& jobs,
           Wakeup& answers, Log log);

    // Takes and finishes one job; false when the queue was empty.
    bool work_one();
    // Works until jobs.stop(). A database that fails is retried after a pause, never left.
    void run();

  private:
    Opener open_;
    std::unique_ptr<Database> db_;
    const Verifier& verifier_;
    WorkerSettings settings_;
    Wakeup& jobs_;
    Wakeup& answers_;
    Log log_;
};

// Milliseconds since 1970, UTC.
std::int64_t now_ms();

}  // namespace pelzak::hall
