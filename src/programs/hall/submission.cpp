/*
 * Takes a sent run from its first checks to its answer. check fills a job without touching the
 * store; submit then looks for repeats, queues the job and signals the workers, and wait_for looks
 * for the stored answer until its time is up. The store is used in separate short calls, so its
 * lock is not held during the wait.
 */
#include "submission.h"

#include <openssl/evp.h>
#include <openssl/sha.h>

#include <array>
#include <variant>

#include "answers.h"
#include "player_name.h"
#include "replay_intake.h"
#include "worker.h"

namespace pelzak::hall {
namespace {

JobAnswer refused(int status, const std::string& reason, const std::string& message) {
    return refusal_answer({status, reason, message});
}

}  // namespace

std::string sha256_hex(std::string_view bytes) {
    std::array<unsigned char, SHA256_DIGEST_LENGTH> digest{};
    unsigned int size = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest.data(), &size, EVP_sha256(), nullptr);
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < size; ++i) {
        hex += digits[digest[i] >> 4];
        hex += digits[digest[i] & 15];
    }
    return hex;
}

// Returns the first refusal, or nothing once the job holds the name, the replay, its hash and the
// token's data if one was sent. After a refusal the job may be half filled. Where tokens are
// optional, a run without one passes, but a token that is sent must still be genuine.
std::optional<JobAnswer> Front::check(const Submission& submission, Job& job) const {
    if (auto refusal = refuse_replay(submission.replay, rules_.max_replay_bytes)) {
        return refusal_answer(*refusal);
    }
    const auto name = check_player_name(submission.name);
    if (const auto* problem = std::get_if<NameProblem>(&name)) {
        return refused(400, "name", problem->message);
    }
    job.name = std::get<std::string>(name);

    job.replay = submission.replay;
    job.replay_sha256 = sha256_hex(submission.replay);

    if (submission.token) {
        const auto token = parse_run_token(*submission.token);
        if (!token) return refused(400, "token", "The token is not a run token.");
        if (!signer_.genuine(*token)) {
            return refused(403, "token_forged", "The token was not issued by this hall.");
        }
        job.token = TokenUse{token->nonce, token->issued_ms, token->clock_cs};
    } else if (rules_.tokens == TokenRule::required) {
        return refused(403, "token_required", "This hall takes only runs started with its token.");
    }
    return std::nullopt;
}

JobAnswer Front::submit(const Submission& submission) {
    Job job;
    if (auto refusal = check(submission, job)) return *refusal;
    job.submitted_ms = now_ms();
    // Repeats are answered here without queueing a playback. The replay is looked up first, so a
    // known replay with a used token is answered as "known".
    const auto early = store_.with([&](HallStore& store) -> std::optional<JobAnswer> {
        if (store.replay_known(job.replay_sha256)) {
            return refused(409, "known", "This replay is already in the hall.");
        }
        if (job.token && store.token_used(job.token->nonce)) {
            return refused(409, "token_used", "The run's token has been used already.");
        }
        return std::nullopt;
    });
    if (early) return *early;
    // The job must be stored before the signal, or a woken worker could look and find nothing.
    const std::int64_t id = store_.with([&](HallStore& store) { return store.enqueue(job); });
    jobs_.notify();
    return wait_for(id);
}

JobAnswer Front::wait_for(std::int64_t job_id) {
    auto deadline = std::chrono::steady_clock::now() + rules_.queue_wait;
    bool started = false;
    for (;;) {
        // Read before looking in the store, so that the wait below can tell a signal given since
        // then from an older one.
        const std::uint64_t seen = answers_.generation();
        const auto answer = store_.with([&](HallStore& store) { return store.job_answer(job_id); });
        if (answer) {
            store_.with([&](HallStore& store) {
                store.forget_job(job_id);
                return 0;
            });
            return *answer;
        }
        // There are two deadlines in turn. After queue_wait the job is withdrawn if that is still
        // possible; if not, work_wait begins. With the defaults a request gives up after about 30
        // seconds if the job could be withdrawn, and about 50 otherwise. The store is looked at
        // before the deadline in each round, so an answer that is already there still goes out.
        if (std::chrono::steady_clock::now() >= deadline) {
            if (started) break;
            const bool withdrawn =
                store_.with([&](HallStore& store) { return store.withdraw_job(job_id); });
            if (withdrawn) break;
            started = true;  // a worker has it: give it the time a verification may take
            deadline = std::chrono::steady_clock::now() + rules_.work_wait;
        }
        answers_.wait(seen, rules_.answer_poll);
    }
    return refused(503, "busy",
                   "The hall is too busy to check the replay now; send it again later.");
}

}  // namespace pelzak::hall
