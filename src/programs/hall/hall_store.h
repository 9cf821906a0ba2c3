// What the hall keeps, over either database: the accepted runs and the verification queue. The
// same statements serve SQLite and PostgreSQL; only taking a job differs, as PostgreSQL lets
// workers skip the jobs that others hold (FOR UPDATE SKIP LOCKED).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "database.h"

namespace pelzak::hall {

struct TokenUse {
    std::string nonce;
    std::int64_t issued_ms = 0;
    std::int64_t clock_cs = 0;
};

struct Job {
    std::int64_t id = 0;
    std::string name;
    std::string replay;
    std::string replay_sha256;
    std::optional<TokenUse> token;
    std::int64_t submitted_ms = 0;
};

struct JobAnswer {
    int status = 0;
    std::string body;  // JSON
};

struct AcceptedRun {
    std::string name;
    int score = 0;
    int level = 0;
    std::int64_t duration_ms = 0;
};

struct HallRun {
    std::int64_t id = 0;
    std::string name;
    int score = 0;
    int level = 0;
    std::int64_t duration_ms = 0;
    std::int64_t submitted_ms = 0;
};

struct HallQuery {
    std::optional<int> level;
    std::optional<std::int64_t> since_ms;  // none: all time
    int limit = 50;
};

// Storing a run: its place in its level's list, or why it was not stored.
struct Stored {
    enum class Outcome { stored, replay_known, token_used } outcome = Outcome::stored;
    std::int64_t id = 0;
    int place = 0;
};

class HallStore {
  public:
    explicit HallStore(Database& db) : db_(db) {}

    bool replay_known(const std::string& replay_sha256);
    bool token_used(const std::string& nonce);

    std::int64_t enqueue(const Job& job);
    // The oldest job no worker holds, or one whose worker took it before stale_before_ms and
    // never answered (it died); none when the queue is empty.
    std::optional<Job> take_job(std::int64_t now_ms, std::int64_t stale_before_ms);
    void answer_job(std::int64_t job_id, const JobAnswer& answer);
    // The stored run and the job's answer in one transaction: a run is never stored without its
    // answer, nor answered as stored without being there.
    Stored store_run(const Job& job, const AcceptedRun& run,
                     const std::function<JobAnswer(const Stored&)>& answer_for);
    std::optional<JobAnswer> job_answer(std::int64_t job_id);
    // Takes a job that no worker has started out of the queue; false when one has.
    bool withdraw_job(std::int64_t job_id);
    void forget_job(std::int64_t job_id);

    std::vector<HallRun> hall(const HallQuery& query);
    std::optional<std::string> replay(std::int64_t run_id);

  private:
    Database& db_;
};

}  // namespace pelzak::hall
