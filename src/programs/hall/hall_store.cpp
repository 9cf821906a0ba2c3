/*
 * Turns the hall's operations into SQL with numbered parameters, and the text rows that come back
 * into structs. A job goes from queued (enqueue) to working (take_job) to done (answer_job, called
 * directly or by store_run); job_answer then reads the answer, and the row stays until forget_job
 * or the clean-up in take_job deletes it. Numbers travel as decimal text through text() and
 * number(), and an empty Value stands for NULL. A run's row in runs is separate from its job, so
 * deleting the job leaves the run listed.
 */
#include "hall_store.h"

#include <charconv>

namespace pelzak::hall {
namespace {

// The whole text must be one number. from_chars stops at the first character that does not fit, so
// the check of the end refuses "12x"; empty and overflowing texts come back as errors.
std::int64_t number(const Value& value) {
    if (!value) throw StoreError("a number column holds NULL");
    std::int64_t n = 0;
    const auto [end, error] = std::from_chars(value->data(), value->data() + value->size(), n);
    if (error != std::errc() || end != value->data() + value->size()) {
        throw StoreError("a number column holds " + *value);
    }
    return n;
}

std::string text(std::int64_t n) {
    return std::to_string(n);
}

const std::string job_columns =
    "id, name, replay, replay_sha256, token_nonce, token_issued_ms, token_clock_cs, submitted_ms";

// Reads by position, so the order here must follow job_columns.
Job job_from(const Row& row) {
    Job job;
    job.id = number(row.at(0));
    job.name = row.at(1).value_or("");
    job.replay = row.at(2).value_or("");
    job.replay_sha256 = row.at(3).value_or("");
    // The nonce decides whether the job has a token; with one present, the issue time and clock
    // must be numbers too, or number() throws.
    if (row.at(4)) job.token = TokenUse{*row[4], number(row.at(5)), number(row.at(6))};
    job.submitted_ms = number(row.at(7));
    return job;
}

}  // namespace

// Looks at stored runs only: a copy of the replay still waiting in jobs is not found, which is why
// store_run asks again.
bool HallStore::replay_known(const std::string& replay_sha256) {
    return !db_.query("SELECT 1 FROM runs WHERE replay_sha256 = $1", {replay_sha256}).empty();
}

bool HallStore::token_used(const std::string& nonce) {
    return !db_.query("SELECT 1 FROM runs WHERE token_nonce = $1", {nonce}).empty();
}

std::int64_t HallStore::enqueue(const Job& job) {
    // Either all three token columns are filled or all stay NULL, as job_from expects. The id in
    // the job passed in is ignored; the database numbers the row.
    Value nonce;
    Value issued;
    Value clock;
    if (job.token) {
        nonce = job.token->nonce;
        issued = text(job.token->issued_ms);
        clock = text(job.token->clock_cs);
    }
    const auto rows = db_.query(
        "INSERT INTO jobs (state, name, replay, replay_sha256, token_nonce, token_issued_ms,"
        " token_clock_cs, submitted_ms) VALUES ('queued', $1, $2, $3, $4, $5, $6, $7)"
        " RETURNING id",
        {job.name, job.replay, job.replay_sha256, nonce, issued, clock, text(job.submitted_ms)});
    return number(rows.at(0).at(0));
}

// Claims a job by marking it working at now_ms. With stale_before_ms at 540000, a job claimed at
// 500000 is handed out again and one claimed at 550000 is left to its worker. The lowest id wins,
// so a stale job goes before newer queued ones.
std::optional<Job> HallStore::take_job(std::int64_t now_ms, std::int64_t stale_before_ms) {
    // Without this, PostgreSQL workers asking at once would pick the same row and wait for each
    // other's lock. SQLite has no such clause.
    const std::string skip_locked =
        db_.dialect() == Dialect::postgresql ? " FOR UPDATE SKIP LOCKED" : "";
    Transaction transaction(db_);
    // Answers that no front came for (it gave up waiting) go with the stale jobs.
    db_.query("DELETE FROM jobs WHERE state = 'done' AND claimed_ms < $1", {text(stale_before_ms)});
    const auto rows = db_.query(
        "UPDATE jobs SET state = 'working', claimed_ms = $1 WHERE id = (SELECT id FROM jobs"
        " WHERE state = 'queued' OR (state = 'working' AND claimed_ms < $2)"
        " ORDER BY id LIMIT 1" +
            skip_locked + ") RETURNING " + job_columns,
        {text(now_ms), text(stale_before_ms)});
    // Needed even when no job was found, so that the deletion of old answers is kept.
    transaction.commit();
    if (rows.empty()) return std::nullopt;
    return job_from(rows[0]);
}

// The replay is emptied because a finished job no longer needs it, and the column does not take
// NULL. claimed_ms stays as it was, so the clean-up counts an answer's age from the claim. If the
// row has been deleted meanwhile, nothing is updated.
void HallStore::answer_job(std::int64_t job_id, const JobAnswer& answer) {
    db_.query(
        "UPDATE jobs SET state = 'done', answer_status = $2, answer = $3, replay = ''"
        " WHERE id = $1",
        {text(job_id), text(answer.status), answer.body});
}

// Checks, insertion, ranking and answer share one transaction. Asking for the replay and the nonce
// first turns a repeat into an outcome the player can be told of, rather than an error from the
// UNIQUE columns. When both are known, replay_known is reported. answer_for runs before the
// commit, so an exception from it leaves the commit undone.
Stored HallStore::store_run(const Job& job, const AcceptedRun& run,
                            const std::function<JobAnswer(const Stored&)>& answer_for) {
    Transaction transaction(db_);
    Stored stored;
    if (replay_known(job.replay_sha256)) {
        stored.outcome = Stored::Outcome::replay_known;
    } else if (job.token && token_used(job.token->nonce)) {
        stored.outcome = Stored::Outcome::token_used;
    } else {
        // Stays NULL for a run without a token; a UNIQUE column takes many NULLs, so such runs do
        // not clash.
        Value nonce;
        if (job.token) nonce = job.token->nonce;
        const auto inserted = db_.query(
            "INSERT INTO runs (name, score, level, duration_ms, submitted_ms, replay,"
            " replay_sha256, token_nonce) VALUES ($1, $2, $3, $4, $5, $6, $7, $8) RETURNING id",
            {run.name, text(run.score), text(run.level), text(run.duration_ms),
             text(job.submitted_ms), job.replay, job.replay_sha256, nonce});
        stored.id = number(inserted.at(0).at(0));
        // Counts the runs of the same level that rank higher, with the lower id ahead on equal
        // scores. If the level holds 900 (id 3) and 700 (id 5), a new 700 with id 9 has two above
        // it and gets place 3.
        const auto above = db_.query(
            "SELECT COUNT(*) FROM runs WHERE level = $1 AND (score > $2 OR (score = $2 AND id < "
            "$3))",
            {text(run.level), text(run.score), text(stored.id)});
        stored.place = static_cast<int>(number(above.at(0).at(0))) + 1;
    }
    // Refused repeats are answered here too, so the job ends as done whatever the outcome.
    answer_job(job.id, answer_for(stored));
    transaction.commit();
    return stored;
}

// None means either that the job is not finished or that its row is gone.
std::optional<JobAnswer> HallStore::job_answer(std::int64_t job_id) {
    const auto rows = db_.query(
        "SELECT answer_status, answer FROM jobs WHERE id = $1 AND state = 'done'", {text(job_id)});
    if (rows.empty()) return std::nullopt;
    return JobAnswer{static_cast<int>(number(rows[0].at(0))), rows[0].at(1).value_or("{}")};
}

// State check and deletion are one statement, so no worker can claim the job between them; a
// returned id shows that a row was deleted.
bool HallStore::withdraw_job(std::int64_t job_id) {
    return !db_.query("DELETE FROM jobs WHERE id = $1 AND state = 'queued' RETURNING id",
                      {text(job_id)})
                .empty();
}

// Deletes the job in whatever state it is.
void HallStore::forget_job(std::int64_t job_id) {
    db_.query("DELETE FROM jobs WHERE id = $1", {text(job_id)});
}

std::vector<HallRun> HallStore::hall(const HallQuery& query) {
    // NULL parameters stand for "any level" and "all time", so that one statement serves all.
    Value level;
    if (query.level) level = text(*query.level);
    Value since;
    if (query.since_ms) since = text(*query.since_ms);
    // The casts give the parameters a type: PostgreSQL cannot infer one for a parameter that is
    // only tested for NULL. Equal scores are ordered by id, the same rule as in store_run.
    const auto rows = db_.query(
        "SELECT id, name, score, level, duration_ms, submitted_ms FROM runs"
        " WHERE (CAST($1 AS INTEGER) IS NULL OR level = CAST($1 AS INTEGER))"
        " AND (CAST($2 AS BIGINT) IS NULL OR submitted_ms >= CAST($2 AS BIGINT))"
        " ORDER BY score DESC, id LIMIT CAST($3 AS INTEGER)",
        {level, since, text(query.limit)});
    std::vector<HallRun> runs;
    runs.reserve(rows.size());
    for (const Row& row : rows) {
        runs.push_back(
            HallRun{number(row.at(0)), row.at(1).value_or(""), static_cast<int>(number(row.at(2))),
                    static_cast<int>(number(row.at(3))), number(row.at(4)), number(row.at(5))});
    }
    return runs;
}

// None means no such run.
std::optional<std::string> HallStore::replay(std::int64_t run_id) {
    const auto rows = db_.query("SELECT replay FROM runs WHERE id = $1", {text(run_id)});
    if (rows.empty()) return std::nullopt;
    return rows[0].at(0).value_or("");
}

}  // namespace pelzak::hall
