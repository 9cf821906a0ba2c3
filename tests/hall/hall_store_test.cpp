// The store's statements on both databases: the same tests on SQLite and on a PostgreSQL
// cluster of the test's own.
#include "hall_store.h"

#include <gtest/gtest.h>

#include "hall_fixtures.h"
#include "migrations.h"
#include "open_database.h"

namespace pelzak::hall {
namespace {

using test::DatabaseChoice;
using test::TempFolder;

// Calls the store as the hall's front and its workers do, without HTTP or the simulator. Each test
// gets a fresh, migrated database; a job goes in with enqueue, is claimed with take_job, and ends
// with answer_job or with store_run, which keeps the run and the answer together. A second
// HallStore on a connection of its own plays another process. Times are small plain numbers passed
// in by the test, so no test waits for a clock.
class Store : public testing::TestWithParam<DatabaseChoice> {
  protected:
    void SetUp() override {
        // Where the kind is not installed the skip leaves before anything is opened, and `db`
        // stays null.
        const auto found = GetParam().url(folder);
        if (!found) GTEST_SKIP() << "PostgreSQL is not installed (Debian's postgresql)";
        url = *found;
        db = open_database(url);
        migrate(*db);
    }

    static Job job(const std::string& name, const std::string& replay) {
        Job j;
        j.name = name;
        j.replay = replay;
        j.replay_sha256 = "sha-" + replay;
        j.submitted_ms = 1000;
        return j;
    }

    // A run stored through the queue, as a worker stores it.
    Stored store(HallStore& s, const std::string& name, const std::string& replay, int score,
                 int level = 5, std::int64_t submitted_ms = 1000) {
        Job j = job(name, replay);
        j.submitted_ms = submitted_ms;
        // The id has to be set before store_run, which writes the answer to the job of that id.
        j.id = s.enqueue(j);
        // The answer is made by a callback because the place is known only when the run is being
        // stored. Its text is the place.
        return s.store_run(j, AcceptedRun{name, score, level, 60000}, [](const Stored& stored) {
            return JobAnswer{201, std::to_string(stored.place)};
        });
    }

    // Declared first and so destroyed last: the connection is closed before the folder goes.
    TempFolder folder;
    std::string url;
    std::unique_ptr<Database> db;
};

TEST_P(Store, MigrationsRunOnceAndAgainDoNothing) {
    // SetUp has migrated already, so this is the second time, and the other connection makes the
    // third. One version row must remain.
    migrate(*db);
    const auto other = open_database(url);
    migrate(*other);
    const auto versions = db->query("SELECT version FROM schema_migrations", {});
    ASSERT_EQ(versions.size(), 1U);
    EXPECT_EQ(versions[0][0], std::to_string(schema_version()));
}

TEST_P(Store, AJobIsTakenByOneWorkerOnlyAndItsAnswerIsRead) {
    HallStore front(*db);
    // A connection of its own, so the job passes between the two through the database and not
    // through shared memory.
    const auto worker_db = open_database(url);
    HallStore worker(*worker_db);
    const std::int64_t id = front.enqueue(job("Ala", "r1"));
    // The first number is the time of taking. The second is a limit: a job started before it
    // counts as abandoned, and 0 leaves started jobs alone.
    const auto taken = worker.take_job(5000, 0);
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->id, id);
    EXPECT_EQ(taken->name, "Ala");
    EXPECT_EQ(taken->replay, "r1");
    EXPECT_FALSE(front.take_job(5000, 0)) << "a job is taken twice";
    // A job that is taken but not answered yet reads as nothing, so the front can tell waiting
    // from refusal.
    EXPECT_FALSE(front.job_answer(id));
    EXPECT_FALSE(front.withdraw_job(id)) << "a started job was withdrawn";
    worker.answer_job(id, {422, "{\"accepted\":false}"});
    const auto answer = front.job_answer(id);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 422);
    EXPECT_EQ(answer->body, "{\"accepted\":false}");
}

TEST_P(Store, AJobWhoseWorkerDiedIsTakenAgain) {
    HallStore s(*db);
    const std::int64_t id = s.enqueue(job("Ala", "r1"));
    ASSERT_TRUE(s.take_job(5000, 0));
    // The job was started at 5000, which is not before 4000, so its worker is still given time.
    EXPECT_FALSE(s.take_job(6000, 4000));
    // Now 5000 is before 5001, so the job is handed out again under the same id.
    const auto again = s.take_job(9000, 5001);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->id, id);
}

TEST_P(Store, AJobNotStartedCanBeWithdrawn) {
    HallStore s(*db);
    const std::int64_t id = s.enqueue(job("Ala", "r1"));
    EXPECT_TRUE(s.withdraw_job(id));
    // A withdrawn job must not reach a worker, even one that asks later.
    EXPECT_FALSE(s.take_job(5000, 0));
}

TEST_P(Store, TwoWorkersTakeTwoJobsAtOnce) {
    HallStore front(*db);
    front.enqueue(job("A", "r1"));
    front.enqueue(job("B", "r2"));
    const auto db1 = open_database(url);
    const auto db2 = open_database(url);
    HallStore w1(*db1);
    HallStore w2(*db2);
    // Neither job is answered in between, so the second worker must pass over the one that is held
    // and not come away empty.
    const auto j1 = w1.take_job(5000, 0);
    const auto j2 = w2.take_job(5000, 0);
    ASSERT_TRUE(j1 && j2);
    EXPECT_NE(j1->id, j2->id);
}

TEST_P(Store, ARunIsStoredWithItsTokenAndAnswerOrNotAtAll) {
    HallStore s(*db);
    Job j = job("Ala", "r1");
    // The token's use is stored with the run, which is what makes the later reuse of "nonce1"
    // visible.
    j.token = TokenUse{"nonce1", 10, 20};
    j.id = s.enqueue(j);
    const Stored first = s.store_run(j, {"Ala", 12, 5, 60000}, [](const Stored&) {
        return JobAnswer{201, "stored"};
    });
    EXPECT_EQ(first.outcome, Stored::Outcome::stored);
    EXPECT_EQ(first.place, 1);
    // The run, its replay's hash, its token and the job's answer are all there after one call.
    EXPECT_TRUE(s.replay_known("sha-r1"));
    EXPECT_TRUE(s.token_used("nonce1"));
    EXPECT_EQ(s.job_answer(j.id)->body, "stored");

    // Another name, a better score and no token: the replay alone stands in the way.
    Job same_replay = job("Ola", "r1");
    same_replay.id = s.enqueue(same_replay);
    EXPECT_EQ(s.store_run(same_replay, {"Ola", 99, 5, 1},
                          [](const Stored&) {
                              return JobAnswer{409, ""};
                          })
                  .outcome,
              Stored::Outcome::replay_known);
    // The other way round: a new replay, so the token alone stands in the way.
    Job same_token = job("Ola", "r2");
    same_token.token = TokenUse{"nonce1", 10, 20};
    same_token.id = s.enqueue(same_token);
    EXPECT_EQ(s.store_run(same_token, {"Ola", 99, 5, 1},
                          [](const Stored&) {
                              return JobAnswer{409, ""};
                          })
                  .outcome,
              Stored::Outcome::token_used);
    // Neither refused run was listed, although both had the higher score of 99.
    EXPECT_EQ(s.hall({}).size(), 1U);
}

TEST_P(Store, AnAnswerThatCannotBeMadeLeavesNoRun) {
    HallStore s(*db);
    Job j = job("Ala", "r1");
    j.id = s.enqueue(j);
    // The callback fails in the middle of storing. The error must reach the caller, and what was
    // written before it must be taken back, or the player could not send the replay again.
    EXPECT_THROW(s.store_run(j, {"Ala", 12, 5, 60000},
                             [](const Stored&) -> JobAnswer { throw StoreError("full"); }),
                 StoreError);
    EXPECT_TRUE(s.hall({}).empty());
    EXPECT_FALSE(s.replay_known("sha-r1"));
}

TEST_P(Store, TheHallListsTheBestFirstEarlierBeforeLaterAndFilters) {
    HallStore s(*db);
    store(s, "low", "r1", 3, 5, 1000);
    store(s, "first_of_two", "r2", 10, 5, 2000);
    store(s, "second_of_two", "r3", 10, 5, 3000);
    store(s, "other_level", "r4", 50, 7, 4000);
    const Stored zero = store(s, "zero", "r5", 0, 5, 5000);
    // Three runs on level 5 are ahead of it, with 10, 10 and 3. The 50 on level 7 does not count,
    // or the place would be 5.
    EXPECT_EQ(zero.place, 4);

    std::vector<std::string> names;
    // The filter is a level, an earliest time and a limit. The two runs with 10 points are ordered
    // by time, 2000 before 3000.
    for (const HallRun& run : s.hall({5, std::nullopt, 50}))
        names.push_back(run.name);
    EXPECT_EQ(names, (std::vector<std::string>{"first_of_two", "second_of_two", "low", "zero"}));
    names.clear();
    // From 3000 on, that moment included, there are three runs with 50, 10 and 0 points, and the
    // limit of 2 drops the last.
    for (const HallRun& run : s.hall({std::nullopt, 3000, 2}))
        names.push_back(run.name);
    EXPECT_EQ(names, (std::vector<std::string>{"other_level", "second_of_two"}));
}

TEST_P(Store, TextIsKeptByteForByteAndNeverReadAsSql) {
    HallStore s(*db);
    // Quotes, a comment mark, letters outside ASCII and the placeholders of both databases, $1 and
    // ?, any of which would show text pasted into a statement.
    const std::string name = "x'); DROP TABLE runs;-- \"Żółć\" $1 ?";
    // The line ending is CR LF, which must not be turned into a plain newline, as the replay is
    // known by its bytes.
    const std::string replay = "pelzak-replay 1\n# ąę ' \" \\ $2\r\n";
    const Stored stored = store(s, name, replay, 4);
    const auto runs = s.hall({});
    ASSERT_EQ(runs.size(), 1U);
    EXPECT_EQ(runs[0].name, name);
    EXPECT_EQ(s.replay(stored.id), replay);
    // An id that was not given out yields nothing rather than an error.
    EXPECT_FALSE(s.replay(stored.id + 1));
}

// Both kinds run the same tests, so a difference between their SQL shows as a failure on one of
// them.
INSTANTIATE_TEST_SUITE_P(Databases, Store,
                         testing::Values(DatabaseChoice{"sqlite"}, DatabaseChoice{"postgresql"}),
                         [](const auto& info) { return info.param.kind; });

}  // namespace
}  // namespace pelzak::hall
