// pelzak-hall as a program: started on SQLite or on a PostgreSQL cluster of the test's own, sent
// runs recorded on the simulator over HTTP, and checked by what it answers and lists.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/stat.h>

#include <chrono>
#include <functional>
#include <nlohmann/json.hpp>

#include "hall_fixtures.h"
#include "run_tokens.h"
#include "support/sanitizer.h"

namespace pelzak::hall {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using test::DatabaseChoice;
using test::HallProcess;
using test::TempFolder;

// Drives the hall from outside: a game is recorded from the script below, sent as a replay, and
// the JSON answer, the listing and the process itself are then examined. SetUp prepares a database
// URL and a key file but starts nothing, so a test first calls start() or start_without_tokens()
// with its own options, and the submit and get helpers work from then on. Games differ by the
// hundredth at which they start, which keeps one submission from being taken for another. Tokens
// are signed here with the key the hall was given, so a test can choose their age and time of day.
const std::string game_script = "key Enter\nwait 9000\ntype Ala\nkey Enter\nwait 1000\nkey Esc\n";

// The best-score settings are read anew for each recording, so a game differs from another by its
// start time alone.
std::string settings() {
    return test::read_file(PELZAK_SOURCE_DIR "/tests/golden/runs/new_best_score.ini");
}

// The same game started at the given hundredth of a second after 09:16:20.00: each start is
// another replay, as the time of day seeds the food's places.
std::string game_at(int hundredths) {
    // 3338000 is 09:16:20.00 in hundredths of a second: (9 * 3600 + 16 * 60 + 20) * 100.
    // game_at(45) therefore starts at 09:16:20.45, and its token must carry 3338045 to match.
    return test::record_run(game_script, clock_text(3338000 + hundredths), settings());
}

// Replaces the first occurrence of a piece of text, which need not be a whole line. Where the text
// is missing the replay comes back unchanged, and the case that used it then fails on an
// unexpected answer.
std::string replace_line(const std::string& replay, const std::string& from,
                         const std::string& to) {
    std::string out = replay;
    const std::size_t at = out.find(from);
    if (at != std::string::npos) out.replace(at, from.size(), to);
    return out;
}

// The replay with its last key (the Esc that leaves the program) handed over one point earlier.
std::string move_last_key_back(const std::string& replay) {
    // The last " key " is found first, then the newline before it, so `line` is the start of that
    // record. The number up to the first space is the handover, and only it is rewritten: a record
    // starting "120 " comes out starting "119 ".
    const std::size_t line = replay.rfind('\n', replay.rfind(" key ")) + 1;
    const std::size_t space = replay.find(' ', line);
    const long handover = std::stol(replay.substr(line, space - line));
    return replay.substr(0, line) + std::to_string(handover - 1) + replay.substr(space);
}

// Status 0 stands for a request that got no HTTP response. The body is JSON null in that case, and
// a discarded value where the response was not JSON.
struct Answer {
    int status = 0;
    json body;
};

// Runs once for each database kind it is instantiated with, each test with a folder, database and
// hall of its own.
class HallServer : public testing::TestWithParam<DatabaseChoice> {
  protected:
    void SetUp() override {
        // No URL means the kind is not installed. The skip leaves SetUp at once and the test's
        // body is not run, so the tests can rely on `url` and `key_file`.
        const auto found = GetParam().url(folder);
        if (!found) GTEST_SKIP() << "PostgreSQL is not installed (Debian's postgresql)";
        url = *found;
        key_file = folder.file("hall.key");
        test::write_file(key_file, std::string(test::test_key_hex) + "\n");
        // The key is a secret, so its file is readable and writable by its owner alone.
        chmod(key_file.c_str(), 0600);
    }

    // Starts the hall and connects to it. The three seconds for verification are what the test of
    // an endless replay measures against.
    void start(std::vector<std::string> extra = {}, std::optional<long> file_size_limit = {}) {
        std::vector<std::string> arguments{
            "--db", url, "--key", key_file, "--simulator", PELZAK_SIM_BINARY, "--verify-seconds",
            "3"};
        // AddressSanitizer reserves a vast address range for its shadow memory, which does not fit
        // under an ordinary memory limit, so such a build passes 0 for it.
        if (pelzak::test::under_address_sanitizer())
            arguments.insert(arguments.end(), {"--verify-memory-mb", "0"});
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        // The client comes after the hall because the port is known only once the hall has named
        // it.
        hall = std::make_unique<HallProcess>(arguments, folder.path(), file_size_limit);
        ASSERT_TRUE(hall->ready()) << hall->log();
        client = std::make_unique<httplib::Client>("127.0.0.1", hall->port());
        // Far longer than the three seconds of verification, so a slow answer is still read and
        // not mistaken for a lost connection.
        client->set_read_timeout(30);
    }
    // For tests that are not about tokens: a submission without one is taken. The option goes in
    // front and the test's own options follow it.
    void start_without_tokens(std::vector<std::string> extra = {}) {
        extra.insert(extra.begin(), {"--tokens", "optional"});
        start(extra);
    }

    // Turns a lost connection or a body that is not JSON into a value to compare, since parse is
    // told not to throw. The expectation on the status then reports what happened.
    static Answer answer_of(const httplib::Result& result) {
        if (!result) return {};
        return {result->status, json::parse(result->body, nullptr, false)};
    }

    // The query is sent as it stands, so a caller can add parameters of its own but must encode
    // them itself.
    Answer submit(const std::string& replay, const std::string& query) {
        return answer_of(
            client->Post(("/api/runs?" + query).c_str(), replay, "application/x-pelzak-replay"));
    }
    // The parameters are percent-encoded here, so a name with a newline, a quote or markup reaches
    // the hall intact. Without a token the parameter is left out altogether, which is not the same
    // as an empty one.
    Answer submit_as(const std::string& name, const std::string& replay,
                     const std::optional<std::string>& token = {}) {
        httplib::Params params{{"name", name}};
        if (token) params.emplace("token", *token);
        return submit(replay, httplib::detail::params_to_query_str(params));
    }
    Answer get(const std::string& path) { return answer_of(client->Get(path.c_str())); }

    // A token of this hall's key, issued `age` ago with the given time of day.
    static std::string token(std::chrono::milliseconds age, std::int64_t clock_cs) {
        // The issue time is in milliseconds since the epoch and the time of day in hundredths.
        // They are set apart from each other, so a token can be right in one and wrong in the
        // other.
        const std::int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::system_clock::now().time_since_epoch())
                                     .count();
        return format_run_token(TokenSigner(test::test_key()).issue(now - age.count(), clock_cs));
    }

    // Members are destroyed in reverse order: the client goes first, then the hall is stopped, and
    // the folder with its files is removed last. Keep the folder declared before the hall.
    TempFolder folder;
    std::string url;
    std::string key_file;
    std::unique_ptr<HallProcess> hall;
    std::unique_ptr<httplib::Client> client;
};

TEST_P(HallServer, ARunWithANewBestIsAcceptedListedAndItsReplayKept) {
    start();
    const std::string replay = game_at(45);
    // The script waits ten seconds in all, so a token issued 20 seconds ago is older than the run,
    // and its time of day is the run's own start.
    const Answer answer = submit_as("Ala", replay, token(20s, 3338045));
    ASSERT_EQ(answer.status, 201) << answer.body << hall->log();
    EXPECT_EQ(answer.body["accepted"], true);
    EXPECT_EQ(answer.body["place"], 1);

    // The level comes from the answer, as the test does not fix in advance which one the game is
    // played on.
    const Answer listed = get("/api/hall?level=" + answer.body["level"].dump() + "&period=day");
    ASSERT_EQ(listed.status, 200);
    ASSERT_EQ(listed.body["runs"].size(), 1U) << listed.body;
    const json& run = listed.body["runs"][0];
    EXPECT_EQ(run["name"], "Ala");
    EXPECT_EQ(run["score"], answer.body["score"]);
    // The script's first wait alone is 9000 ms, so a shorter duration would mean that the run was
    // not played through.
    EXPECT_GT(run["duration_ms"].get<int>(), 9000);
    // The path is taken from the listing, which checks the link as well as the stored bytes.
    const auto kept = client->Get(run["replay"].get<std::string>().c_str());
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->status, 200);
    EXPECT_EQ(kept->body, replay);

    // The page for people must show the same run with the same link as the JSON listing.
    const auto page = client->Get("/");
    ASSERT_TRUE(page);
    EXPECT_NE(page->body.find("<td>Ala</td>"), std::string::npos);
    EXPECT_NE(page->body.find(run["replay"].get<std::string>()), std::string::npos);
}

TEST_P(HallServer, TheHallPagesFormIsTakenToo) {
    start_without_tokens();
    // Each item is a field's name, content, file name and content type. The name travels in the
    // form here, not in the query.
    const httplib::MultipartFormDataItems form{
        {"name", "Ola", "", ""}, {"replay", game_at(60), "run.pzr", "application/octet-stream"}};
    const Answer answer = answer_of(client->Post("/api/runs", form));
    EXPECT_EQ(answer.status, 201) << answer.body;
    EXPECT_EQ(answer.body["name"], "Ola");
    // A form without its replay is the sender's mistake and gets a 400.
    const Answer without_replay = answer_of(
        client->Post("/api/runs", httplib::MultipartFormDataItems{{"name", "Ola", "", ""}}));
    EXPECT_EQ(without_replay.status, 400);
}

TEST_P(HallServer, TheSameRunAgainIsAConflict) {
    start_without_tokens();
    const std::string replay = game_at(1);
    ASSERT_EQ(submit_as("Ala", replay).status, 201) << hall->log();
    // Sent under another name, so it is the replay that is recognised, not the pair of name and
    // replay.
    const Answer again = submit_as("Ola", replay);
    EXPECT_EQ(again.status, 409);
    EXPECT_EQ(again.body["reason"], "known");
    EXPECT_EQ(get("/api/hall").body["runs"].size(), 1U);
}

TEST_P(HallServer, TheScoreIsThePlaybacksNeverTheClients) {
    start_without_tokens();
    // The false score is claimed twice, in a comment line of the replay and in the query, next to
    // a false level and duration. The run is still accepted, and the listing must show none of
    // these claims.
    const Answer answer =
        submit(game_at(2) + "# score 99999\n", "name=Ala&score=99999&level=9&duration_ms=1");
    ASSERT_EQ(answer.status, 201) << answer.body << hall->log();
    const Answer listed = get("/api/hall");
    const json& run = listed.body["runs"][0];
    EXPECT_EQ(run["score"], answer.body["score"]);
    EXPECT_NE(run["score"], 99999);
    EXPECT_NE(run["level"], 9);
    EXPECT_GT(run["duration_ms"].get<int>(), 9000);
}

// One way to spoil a good replay, with the status and reason the hall must give for it.
struct Damage {
    const char* label;
    std::function<std::string(const std::string&)> apply;
    int status;
    const char* reason;
};

TEST_P(HallServer, DamagedReplaysAreRefusedWithTheirStatus) {
    // 262144 bytes is 256 KB, set here so that the case over the limit knows how far to grow.
    start_without_tokens({"--max-replay", "262144"});
    const std::string good = game_at(3);
    // The undamaged replay is not sent, so an empty listing at the end shows that no case slipped
    // through. Damage to the form gets 400, a well-formed replay that does not play back as
    // recorded gets 422, and size alone gets 413.
    const std::vector<Damage> damages{
        {"one input moved", [](const std::string& r) { return move_last_key_back(r); }, 422,
         "departs"},
        {"cut short", [](const std::string& r) { return r.substr(0, r.size() / 2); }, 400,
         "damaged"},
        {"recording cut", [](const std::string& r) { return replace_line(r, "end 0", "cut"); }, 422,
         "cut"},
        {"another version",
         [](const std::string& r) {
             return replace_line(r, "program pelzak 1.0", "program pelzak 1.1");
         },
         422, "other_version"},
        {"another status at its end",
         [](const std::string& r) { return replace_line(r, "end 0", "end 3"); }, 422, "departs"},
        {"bigger than the limit",
         [](const std::string& r) {
             // Comment lines of 101 bytes are added until the limit is passed, by 101 bytes at
             // most. Such lines do not spoil a replay, so the size is the one thing wrong.
             std::string big = r;
             while (big.size() <= 262144)
                 big += "# " + std::string(98, 'x') + "\n";
             return big;
         },
         413, "too_large"},
        {"not text", [](const std::string& r) { return r + std::string(1, '\0'); }, 400, "damaged"},
        {"not a replay", [](const std::string&) { return std::string("hello\n"); }, 400, "damaged"},
    };
    // One hall takes the cases in turn, and a failed expectation does not end the loop, so every
    // wrong answer is reported with its label.
    for (const Damage& damage : damages) {
        const Answer answer = submit_as("Ala", damage.apply(good));
        EXPECT_EQ(answer.status, damage.status) << damage.label << ": " << answer.body;
        EXPECT_EQ(answer.body["reason"], damage.reason) << damage.label;
    }
    EXPECT_TRUE(get("/api/hall").body["runs"].empty());
    // A refusal must not cost the hall its life: it still runs after the whole series.
    EXPECT_TRUE(hall->running());
}

TEST_P(HallServer, TokensThatAreReusedForgedTooOldOrMissingAreRefused) {
    start();
    const std::string first = game_at(4);
    // Spent on an accepted run first, so that the case of a reused token has something to collide
    // with.
    const std::string shared_token = token(20s, 3338004);
    ASSERT_EQ(submit_as("Ala", first, shared_token).status, 201) << hall->log();

    struct Case {
        const char* label;
        std::string replay;
        std::optional<std::string> token;
        int status;
        const char* reason;
    };
    std::string forged = token(20s, 3338005);
    // The last character becomes '0', or '1' if it was '0' already, so the token is changed
    // whatever it ended in.
    forged.back() = forged.back() == '0' ? '1' : '0';
    // Each case is wrong in its token alone. The reused one changes a comment so that the bytes
    // differ and the reason is not "known"; the others start at hundredths of their own. A token
    // one second old is newer than a run of over nine seconds, and 3338008 + 2000 is a time of day
    // 20 seconds after the run's start.
    const std::vector<Case> cases{
        {"reused", replace_line(first, "# Enter", "# Enter again"), shared_token, 409,
         "token_used"},
        {"forged", game_at(5), forged, 403, "token_forged"},
        {"too old", game_at(6), token(3h, 3338006), 422, "token_too_old"},
        {"newer than the run", game_at(7), token(1s, 3338007), 422, "token_too_new"},
        {"a time of day after the run's", game_at(8), token(20s, 3338008 + 2000), 422,
         "token_clock"},
        {"missing", game_at(10), std::nullopt, 403, "token_required"},
        {"not a token", game_at(11), std::string("pz1.1.2.3.4"), 400, "token"},
    };
    for (const Case& c : cases) {
        const Answer answer = submit_as("Ola", c.replay, c.token);
        EXPECT_EQ(answer.status, c.status) << c.label << ": " << answer.body;
        EXPECT_EQ(answer.body["reason"], c.reason) << c.label;
    }
    EXPECT_EQ(get("/api/hall").body["runs"].size(), 1U);
}

TEST_P(HallServer, AnIssuedTokenCarriesTheHallsTimeOfDay) {
    start();
    const auto issued = client->Post("/api/tokens", "", "text/plain");
    ASSERT_TRUE(issued);
    ASSERT_EQ(issued->status, 201);
    const json body = json::parse(issued->body);
    // The token is read and its signature checked with the program's own functions and the test
    // key, so a hall that signed with another key would fail here.
    const auto parsed = parse_run_token(body["token"].get<std::string>());
    ASSERT_TRUE(parsed);
    EXPECT_TRUE(TokenSigner(test::test_key()).genuine(*parsed));
    // The clock beside the token is the text of the time inside it. If the two differed, a player
    // starting at the given clock would not match the token.
    EXPECT_EQ(body["clock"], clock_text(parsed->clock_cs));
}

TEST_P(HallServer, NamesAreRefusedOrStoredHarmlessly) {
    start_without_tokens();
    struct Case {
        const char* label;
        std::string name;
        int status;
    };
    // A name of spaces alone counts as empty. The last two are odd but allowed: they are stored as
    // they stand and made harmless where they are shown.
    const std::vector<Case> cases{
        {"control character", "Ala\x1b[2J", 400},
        {"newline", "Ala\nOla", 400},
        {"a thousand characters", std::string(1000, 'A'), 400},
        {"empty", "  ", 400},
        {"sql", "x'); DROP TABLE runs;--", 201},
        {"markup", "<script>x</script>", 201},
    };
    // Each name gets a game of its own, from 09:16:20.20 on, so no case is refused for a known
    // replay.
    int start_cs = 20;
    for (const Case& c : cases) {
        const Answer answer = submit_as(c.name, game_at(start_cs++));
        EXPECT_EQ(answer.status, c.status) << c.label << ": " << answer.body;
    }
    std::vector<std::string> names;
    // Kept in a variable because the loop refers into its body, which a temporary would not keep
    // alive.
    const Answer listed = get("/api/hall");
    for (const json& run : listed.body["runs"])
        names.push_back(run["name"]);
    // Sorted so that the comparison does not depend on how the two runs scored.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"<script>x</script>", "x'); DROP TABLE runs;--"}));
    const auto page = client->Get("/");
    ASSERT_TRUE(page);
    // The page may hold no script tag at all, and the name must still be there in its escaped
    // form.
    EXPECT_EQ(page->body.find("<script>"), std::string::npos);
    EXPECT_NE(page->body.find("&lt;script&gt;x&lt;/script&gt;"), std::string::npos);
}

TEST_P(HallServer, ABurstBeyondTheRateLimitGets429) {
    start_without_tokens({"--rate", "5"});
    // Refused submissions count towards the limit too: five get their ordinary 400, and the sixth
    // is turned away before its replay is judged.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(submit_as("Ala", "not a replay").status, 400) << i;
    }
    const Answer answer = submit_as("Ala", "not a replay");
    EXPECT_EQ(answer.status, 429);
    EXPECT_EQ(answer.body["reason"], "too_many");
    EXPECT_EQ(get("/api/hall").status, 200) << "reading the hall is not limited";
}

TEST_P(HallServer, AReplayThatNeverEndsIsStoppedWithinItsLimit) {
    start_without_tokens();
    // The left button held over the menu's help row, the release never recorded: the program
    // redraws the help for ever.
    const std::string held = test::record_run(
        "wait 500\nmouse 560 203\npress left\nwait 50\nclose\n", "12:00:00.00", settings());
    std::string endless = held;
    // The record is found by its end, so the number in front of it need not be known. The
    // assertion guards the erase below, which would cut at the wrong place without it.
    const std::size_t close_line = endless.find(" close\n");
    ASSERT_NE(close_line, std::string::npos) << held;
    // Removes the whole record with its newline. With newlines at 40 and 51 it starts at 41 and
    // takes 51 - 40 = 11 characters, leaving the lines around it whole.
    endless.erase(endless.rfind('\n', close_line) + 1,
                  endless.find('\n', close_line) - endless.rfind('\n', close_line));
    // Taken after the recording, so that the simulator's time for making the replay is not
    // counted.
    const auto started = std::chrono::steady_clock::now();
    const Answer answer = submit_as("Ala", endless);
    // Killed at the time limit, or given up by the simulator itself when the run goes on long
    // after its last input: refused either way, and in time.
    EXPECT_EQ(answer.status, 422) << answer.body;
    EXPECT_TRUE(answer.body["reason"] == "too_long" || answer.body["reason"] == "departs")
        << answer.body;
    // Three seconds are the hall's own limit and five are slack for a slow machine.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 3s + 5s);
    EXPECT_TRUE(hall->running());
}

TEST_P(HallServer, WorkersApartFromTheFrontTakeItsJobs) {
    // The front is given no workers, so a 201 shows that the separate process did the
    // verification.
    start_without_tokens({"--workers", "0"});
    std::vector<std::string> arguments{"--worker", "--db", url, "--simulator", PELZAK_SIM_BINARY};
    // The worker is not started through start(), so the sanitizer's exception has to be made here
    // again.
    if (pelzak::test::under_address_sanitizer())
        arguments.insert(arguments.end(), {"--verify-memory-mb", "0"});
    const test::WorkerProcess worker(arguments, folder.path());
    const Answer answer = submit_as("Ala", game_at(40));
    EXPECT_EQ(answer.status, 201) << answer.body << hall->log();
}

TEST_P(HallServer, BadQueriesAreRefusedAndUnknownPathsAreNotFound) {
    start();
    EXPECT_EQ(get("/api/hall?period=year").status, 400);
    EXPECT_EQ(get("/api/hall?level=abc").status, 400);
    EXPECT_EQ(get("/api/hall?limit=1000").status, 400);
    // A number that is not stored and a text that is not a number get the same answer.
    EXPECT_EQ(get("/api/runs/99/replay").status, 404);
    EXPECT_EQ(get("/api/runs/x/replay").status, 404);
    EXPECT_EQ(answer_of(client->Post("/api/runs?name=Ala", "x", "text/plain")).status, 415);
    // One line for each of the six requests, without the query (a token or a name) they carried.
    const std::string log = hall->log();
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 6) << log;
    EXPECT_EQ(log.find("name=Ala"), std::string::npos) << log;
    EXPECT_EQ(log.find("period=year"), std::string::npos) << log;
    // Stopped after the log was read, so that nothing written while stopping can change the count
    // of lines.
    EXPECT_EQ(hall->stop(), 0) << "a stop ends the hall cleanly";
}

// The database's kind becomes the last part of the test's name, so a failure tells which one it
// was on.
INSTANTIATE_TEST_SUITE_P(Databases, HallServer,
                         testing::Values(DatabaseChoice{"sqlite"}, DatabaseChoice{"postgresql"}),
                         [](const auto& info) { return info.param.kind; });

// What only a database server shows.
class HallOnPostgres : public HallServer {};

TEST_P(HallOnPostgres, ALostConnectionGivesAnErrorAnswerAndIsMadeAgain) {
    start_without_tokens();
    // Shows that the hall reached the database before the restart, so a later failure is the
    // restart's doing.
    ASSERT_EQ(get("/api/hall").status, 200);
    // The cluster is there, as SetUp skips the test where PostgreSQL is not installed.
    test::PostgresCluster::shared()->restart();
    // The first request after the restart may find the old connection cut; none after it does.
    const int first = get("/api/hall").status;
    EXPECT_TRUE(first == 200 || first == 503) << first;
    EXPECT_EQ(get("/api/hall").status, 200);
    // Writing must recover as well as reading: the run goes through the queue and a worker after
    // the restart.
    const Answer answer = submit_as("Ala", game_at(70));
    EXPECT_EQ(answer.status, 201) << answer.body << hall->log();
    EXPECT_TRUE(hall->running());
}

INSTANTIATE_TEST_SUITE_P(Postgresql, HallOnPostgres, testing::Values(DatabaseChoice{"postgresql"}),
                         [](const auto& info) { return info.param.kind; });

// What only SQLite's file shows.
class HallOnSqlite : public HallServer {};

TEST_P(HallOnSqlite, AFullDiskGivesAnErrorAnswerAndStoresNothingHalfway) {
    // Files may not grow past 300 KB: enough for the schema, not for a queued replay of 250 KB.
    start({"--tokens", "optional"}, 300 * 1024);
    // Grown with comment lines to at least 250 * 1024 = 256000 bytes. With the schema beside it,
    // that does not fit in the 307200 bytes a file may have.
    std::string big = game_at(50);
    while (big.size() < 250 * 1024)
        big += "# " + std::string(98, 'x') + "\n";
    const Answer answer = submit_as("Ala", big);
    // The trouble is the hall's and not the sender's, so it is a 503 and not one of the 4xx
    // refusals.
    EXPECT_EQ(answer.status, 503) << answer.body;
    EXPECT_EQ(answer.body["reason"], "store");
    EXPECT_TRUE(hall->running());
    // Reading still works after the failed write, and no part of the run is listed.
    const Answer listed = get("/api/hall");
    EXPECT_EQ(listed.status, 200);
    EXPECT_TRUE(listed.body["runs"].empty());
}

TEST_P(HallOnSqlite, ADamagedDatabaseStopsTheStartWithAMessage) {
    // Filled with text because SQLite takes an empty file for a new database. It is written before
    // the start, as the hall must notice it when opening.
    test::write_file(folder.file("hall.db"), std::string(8192, 'x'));
    // Made directly, since start() asserts that the hall becomes ready and here it must not.
    const HallProcess damaged({"--db", url, "--key", key_file, "--simulator", PELZAK_SIM_BINARY},
                              folder.path());
    EXPECT_FALSE(damaged.ready());
    EXPECT_NE(damaged.log().find("not a database"), std::string::npos) << damaged.log();
}

INSTANTIATE_TEST_SUITE_P(Sqlite, HallOnSqlite, testing::Values(DatabaseChoice{"sqlite"}),
                         [](const auto& info) { return info.param.kind; });

}  // namespace
}  // namespace pelzak::hall
