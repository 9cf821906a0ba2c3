/*
 * Works through the queue one job at a time: work_one takes a job, has the verifier play its
 * replay, judges the outcome, writes the answer through a HallStore and nudges those who wait on
 * answers_. run repeats this and sleeps on jobs_ when the queue is empty or the database failed.
 * The connection in db_ is kept between jobs and dropped on a StoreError, so that the next pass
 * opens a new one.
 */
#include "worker.h"

#include "answers.h"
#include "hall_store.h"

namespace pelzak::hall {

std::int64_t now_ms() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

Worker::Worker(Opener open, const Verifier& verifier, WorkerSettings settings, Wakeup& jobs,
               Wakeup& answers, Log log)
    : open_(std::move(open)),
      verifier_(verifier),
      settings_(settings),
      jobs_(jobs),
      answers_(answers),
      log_(std::move(log)) {}

bool Worker::work_one() {
    if (!db_) db_ = open_();
    HallStore store(*db_);
    const std::int64_t now = now_ms();
    // The second value is the cut-off for stale jobs: with stale_after at two minutes, a now of
    // 600000 gives 480000.
    const std::optional<Job> job = store.take_job(now, now - settings_.stale_after.count());
    if (!job) return false;
    const Verification verification = verifier_.verify(job->replay);
    const auto verdict = judge(*job, verification, settings_.token_times);
    if (const auto* run = std::get_if<AcceptedRun>(&verdict)) {
        const Stored stored =
            store.store_run(*job, *run, [&](const Stored& s) { return accepted_answer(*run, s); });
        log_("job " + std::to_string(job->id) + ": " +
             (stored.outcome == Stored::Outcome::stored
                  ? "stored as run " + std::to_string(stored.id)
                  : std::string("not stored, already there")));
    } else {
        const Refusal& refusal = std::get<Refusal>(verdict);
        store.answer_job(job->id, refusal_answer(refusal));
        log_("job " + std::to_string(job->id) + ": refused, " + refusal.reason +
             (verification.detail.empty() ? "" : " (" + verification.detail + ")"));
    }
    answers_.notify();
    return true;
}

void Worker::run() {
    while (!jobs_.stopping()) {
        // Read before the queue is looked at: a job announced between an empty look and the wait
        // has then already changed the generation, and the wait returns at once.
        const std::uint64_t seen = jobs_.generation();
        try {
            if (work_one()) continue;
        } catch (const StoreError& e) {
            log_(std::string("worker: ") + e.what());
            db_.reset();
        }
        jobs_.wait(seen, settings_.idle_poll);
    }
}

}  // namespace pelzak::hall
