// The front's part of taking a run: the checks that need no playback (size, name, the replay's
// form, the token, a replay already stored), then the job in the queue and its answer.
#pragma once

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "database.h"
#include "hall_store.h"
#include "run_tokens.h"
#include "wakeup.h"

namespace pelzak::hall {

enum class TokenRule { required, optional };

struct SubmissionRules {
    std::size_t max_replay_bytes = 256 * 1024;
    TokenRule tokens = TokenRule::required;
    // How long a job may wait for a worker before it is taken back, and how long a started
    // verification may take before the front gives up waiting.
    std::chrono::milliseconds queue_wait{30000};
    std::chrono::milliseconds work_wait{20000};
    std::chrono::milliseconds answer_poll{50};
};

struct Submission {
    std::string name;
    std::optional<std::string> token;
    std::string replay;
};

// One database connection for the front's request threads, one request at a time. A connection
// that failed (a PostgreSQL server restarted) is opened again for the next request.
class SharedStore {
  public:
    using Opener = std::function<std::unique_ptr<Database>()>;

    SharedStore(std::unique_ptr<Database> db, Opener open)
        : db_(std::move(db)), open_(std::move(open)) {}
    template <typename F>
    auto with(F&& body) {
        const std::scoped_lock lock(mutex_);
        if (!db_) db_ = open_();
        try {
            HallStore store(*db_);
            return body(store);
        } catch (const StoreError&) {
            db_.reset();
            throw;
        }
    }

  private:
    std::mutex mutex_;
    std::unique_ptr<Database> db_;
    Opener open_;
};

class Front {
  public:
    Front(SharedStore& store, const TokenSigner& signer, SubmissionRules rules, Wakeup& jobs,
          Wakeup& answers)
        : store_(store), signer_(signer), rules_(rules), jobs_(jobs), answers_(answers) {}

    // The answer to send; a StoreError for a database that fails.
    JobAnswer submit(const Submission& submission);

    const SubmissionRules& rules() const { return rules_; }

  private:
    std::optional<JobAnswer> check(const Submission& submission, Job& job) const;
    JobAnswer wait_for(std::int64_t job_id);

    SharedStore& store_;
    const TokenSigner& signer_;
    SubmissionRules rules_;
    Wakeup& jobs_;
    Wakeup& answers_;
};

// The SHA-256 of the bytes, in lower-case hex.
std::string sha256_hex(std::string_view bytes);

}  // namespace pelzak::hall
