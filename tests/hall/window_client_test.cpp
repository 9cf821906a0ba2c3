// The window program's side of a hall of fame against a running pelzak-hall: a run that takes
// its time of day from the hall's token, its best replay sent with `pelzak --submit`, and a hall
// that is down, which changes nothing in the run.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/stat.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "closed_port.h"
#include "hall_fixtures.h"
#include "host_kit/cp852.h"
#include "hosts/sim/script.h"
#include "hosts/sim/sim_host.h"
#include "programs/window/hall_module_loader.h"
#include "programs/window/hall_run.h"
#include "run_tokens.h"
#include "runs/replay_run.h"
#include "runs/token_clock.h"
#include "settings/settings_file.h"
#include "shell/program.h"
#include "support/game_dir.h"
#include "support/sanitizer.h"

namespace pelzak::hall {
namespace {

using nlohmann::json;
using test::ClosedPort;
using test::HallProcess;
using test::TempFolder;

// A new best under the name Ala, as the settings of new_best_score.ini hold a score below any.
const std::string game_script = "key Enter\nwait 9000\ntype Ala\nkey Enter\nwait 1000\nkey Esc\n";

std::string settings() {
    return test::read_file(PELZAK_SOURCE_DIR "/tests/golden/runs/new_best_score.ini");
}

// One played run as the window plays it: the program on a host whose time of day comes from a
// token where one has come, keeping last.pzr and best.pzr in replays/ of the current folder.
struct PlayedRun {
    sdl::BestRunKept best;
    std::string last_replay;
};

PlayedRun play_run(const std::function<std::optional<RunToken>()>& arrived) {
    sim::SimConfig config;
    config.script = std::get<std::vector<sim::Action>>(sim::parse_script(game_script));
    config.start_time_cs = 3 * 360000;  // 03:00, far from any token's time in the tests
    sim::SimHost host(config);
    TokenClockHost clock(host, arrived);
    ReplayFiles files;
    files.keep_folder = "replays";
    files.best_result = best_result_lines;
    const std::optional<std::string> before = sdl::read_best_replay(files.keep_folder);
    const ReplayOutcome outcome = run_with_replays(clock, program_main, files);
    EXPECT_EQ(outcome.status, 0) << outcome.message;
    PlayedRun played;
    played.best = sdl::keep_best_run(files.keep_folder, before, clock.token_taken(),
                                     sdl::best_name("pelzak.ini", best_result_lines));
    played.last_replay = test::read_file("replays/last.pzr");
    return played;
}

class WindowHallClient : public testing::Test {
  protected:
    // The client's calls in this test program use the build's module, which is not beside it.
    WindowHallClient() {
        sdl::use_hall_module_for_tests(sdl::open_hall_module(PELZAK_HALL_MODULE));
    }

    void start(std::vector<std::string> extra = {}) {
        const std::string key_file = folder.file("hall.key");
        test::write_file(key_file, std::string(test::test_key_hex) + "\n");
        chmod(key_file.c_str(), 0600);
        // The simulator plays a ten-second game in milliseconds: the slack lets its run follow
        // its token at once.
        std::vector<std::string> arguments{"--db",
                                           "sqlite:" + folder.file("hall.db"),
                                           "--key",
                                           key_file,
                                           "--simulator",
                                           PELZAK_SIM_BINARY,
                                           "--verify-seconds",
                                           "5",
                                           "--token-slack-ms",
                                           "600000"};
        if (pelzak::test::under_address_sanitizer())
            arguments.insert(arguments.end(), {"--verify-memory-mb", "0"});
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        hall = std::make_unique<HallProcess>(arguments, folder.path());
        ASSERT_TRUE(hall->ready()) << hall->log();
        url = "http://127.0.0.1:" + std::to_string(hall->port());
    }

    json listed() {
        httplib::Client client("127.0.0.1", hall->port());
        const auto result = client.Get("/api/hall");
        if (!result) return {};
        return json::parse(result->body, nullptr, false)["runs"];
    }

    // pelzak with the arguments, its window settings in a folder of the test's own.
    test::ProgramResult pelzak(const std::vector<std::string>& arguments) const {
        std::vector<std::string> command{"env", "XDG_CONFIG_HOME=" + folder.file("config"),
                                         "XDG_DATA_HOME=" + folder.file("data"), PELZAK_BINARY};
        command.insert(command.end(), arguments.begin(), arguments.end());
        return test::run_program(command, folder.path());
    }

    TempFolder folder;
    std::unique_ptr<HallProcess> hall;
    std::string url;
};

TEST_F(WindowHallClient, ARunOnTheHallsTokenIsSentWithItAcceptedAndListed) {
    start();
    const pelzak::test::GameDir game;
    game.write("pelzak.ini", settings());
    const std::optional<RunToken> token = sdl::fetch_run_token(url, sdl::token_limit);
    ASSERT_TRUE(token) << hall->log();
    const PlayedRun played = play_run([&token] { return token; });
    ASSERT_TRUE(played.best.run.new_best);
    EXPECT_EQ(played.best.run.name, "Ala");
    EXPECT_EQ(played.best.run.token, format_run_token(*token));
    EXPECT_EQ(game.read("replays/best.token"), format_run_token(*token) + "\n");

    // The run's time of day is the token's from the run's start, not the host's own.
    const auto summary = test::run_program(
        {PELZAK_SIM_BINARY, "--replay", "replays/best.pzr", "--summary", "--json"}, game.path());
    ASSERT_EQ(summary.status, 0) << summary.output;
    const json s = json::parse(summary.output);
    const std::int64_t first_cs = clock_cs_of(s["start_clock"].get<std::string>()).value_or(-1);
    EXPECT_GE(first_cs, token->clock_cs) << s;
    EXPECT_LE((first_cs - token->clock_cs) * 10, s["duration_ms"].get<std::int64_t>()) << s;

    const auto sent = pelzak(
        {"--data-dir", game.path(), "--hall", url, "--submit", game.path() + "/replays/best.pzr"});
    ASSERT_EQ(sent.status, 0) << sent.output << hall->log();
    EXPECT_NE(sent.output.find("place 1"), std::string::npos) << sent.output;
    const json runs = listed();
    ASSERT_EQ(runs.size(), 1U) << runs;
    EXPECT_EQ(runs[0]["name"], "Ala");
    EXPECT_EQ(runs[0]["score"], s["best_score"]) << s;

    // The same token cannot list a second run.
    const auto again = pelzak(
        {"--data-dir", game.path(), "--hall", url, "--submit", game.path() + "/replays/best.pzr"});
    EXPECT_EQ(again.status, sdl::exit_submit_refused) << again.output;
}

TEST_F(WindowHallClient, TheNameIsTheSettingsFilesBestNameInUtf8) {
    start({"--tokens", "optional"});
    const pelzak::test::GameDir game;
    const std::string polish_l = std::string(1, static_cast<char>(*cp852::code(U'Ł')));
    std::string ini = settings();
    ini.replace(ini.find("Ala\r\n"), 3, polish_l + "ukasz");
    game.write("pelzak.ini", ini);
    game.write("run.pzr", test::record_run(game_script, "10:00:00.00", settings()));
    const auto sent = pelzak({"--data-dir", game.path(), "--hall", url, "--submit", "run.pzr"});
    // run.pzr is named from the folder pelzak started in: the test's folder, not the game's.
    ASSERT_EQ(sent.status, sdl::exit_submit_unreadable) << sent.output;
    const auto named =
        pelzak({"--data-dir", game.path(), "--hall", url, "--submit", game.path() + "/run.pzr"});
    ASSERT_EQ(named.status, 0) << named.output << hall->log();
    const json runs = listed();
    ASSERT_EQ(runs.size(), 1U) << runs;
    EXPECT_EQ(runs[0]["name"], "Łukasz");
}

struct SubmitCase {
    const char* name;
    bool hall_up;          // false: a port where nothing listens
    bool tokens_required;  // the hall's --tokens
    const char* replay;    // "good", "damaged" or "missing"
    bool give_hall;
    int status;
    const char* said;
};

void PrintTo(const SubmitCase& c, std::ostream* out) {
    *out << c.name;
}

class SubmitAnswer : public WindowHallClient, public testing::WithParamInterface<SubmitCase> {};

TEST_P(SubmitAnswer, ExitsWithItsStatusAndSaysWhy) {
    const SubmitCase& c = GetParam();
    const ClosedPort closed;
    ASSERT_TRUE(closed.bound());
    if (c.hall_up) {
        start(c.tokens_required ? std::vector<std::string>{}
                                : std::vector<std::string>{"--tokens", "optional"});
    }
    const std::string replay_file = folder.file("run.pzr");
    if (std::string(c.replay) == "good")
        test::write_file(replay_file, test::record_run(game_script, "10:00:00.00", settings()));
    if (std::string(c.replay) == "damaged") test::write_file(replay_file, "pelzak-replay 1\nhm\n");
    std::vector<std::string> arguments{"--submit", replay_file, "--name", "Ala"};
    if (c.give_hall) arguments.insert(arguments.end(), {"--hall", c.hall_up ? url : closed.url()});
    const auto sent = pelzak(arguments);
    EXPECT_EQ(sent.status, c.status) << sent.output;
    EXPECT_NE(sent.output.find(c.said), std::string::npos) << sent.output;
    if (c.hall_up) {
        EXPECT_TRUE(listed().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SubmitAnswer,
    testing::Values(
        SubmitCase{"no_token_where_required", true, true, "good", true, sdl::exit_submit_refused,
                   "token_required"},
        SubmitCase{"damaged", true, false, "damaged", true, sdl::exit_submit_refused, "damaged"},
        SubmitCase{"hall_down", false, false, "good", true, sdl::exit_submit_unreachable, "cannot"},
        SubmitCase{"no_hall", false, false, "good", false, sdl::exit_submit_command_line,
                   "--hall URL"},
        SubmitCase{"missing_file", true, false, "missing", true, sdl::exit_submit_unreadable,
                   "run.pzr"}),
    [](const testing::TestParamInfo<SubmitCase>& info) { return std::string(info.param.name); });

TEST_F(WindowHallClient, AHallThatIsDownChangesNothingInTheRun) {
    const ClosedPort closed;
    ASSERT_TRUE(closed.bound());
    std::string without_hall;
    {
        const pelzak::test::GameDir game;
        game.write("pelzak.ini", settings());
        without_hall = play_run({}).last_replay;
    }
    const pelzak::test::GameDir game;
    game.write("pelzak.ini", settings());
    PlayedRun played;
    {
        const sdl::TokenRequest request(closed.url());
        played = play_run([&request] { return request.arrived(); });
    }
    EXPECT_EQ(played.last_replay, without_hall);
    EXPECT_TRUE(played.best.run.new_best);
    EXPECT_EQ(played.best.run.token, std::nullopt);
    EXPECT_FALSE(game.exists("replays/best.token"));
}

}  // namespace
}  // namespace pelzak::hall
