// The real window with a hall of fame, under Xvfb: a game that sets a new best ends in the
// offer's box, and the player's answer decides: Yes sends the run (listed by a hall that is up;
// told as not sent by one that is down), No sends nothing. Either way the game played as it does
// without a hall, and the hall is remembered.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/stat.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "closed_port.h"
#include "hall_fixtures.h"
#include "support/game_dir.h"
#include "support/sanitizer.h"
#include "x_session.h"

namespace pelzak::hall {
namespace {

using nlohmann::json;

struct PromptCase {
    const char* name;
    bool hall_up;
    const char* answer;  // the key that answers the box: Return (Yes) or Escape (No)
    std::size_t listed;  // runs in the hall afterwards
};

void PrintTo(const PromptCase& c, std::ostream* out) {
    *out << c.name;
}

class WindowPrompt : public testing::TestWithParam<PromptCase> {
  protected:
    void SetUp() override {
        if (!pelzak::test::xvfb_installed()) GTEST_SKIP() << "Xvfb is not installed";
        x = std::make_unique<pelzak::test::VirtualDisplay>(1600, 1200);
        ASSERT_TRUE(x->running()) << "Xvfb did not start";
    }

    void keys(const std::string& names) {
        ASSERT_EQ(x->run("xdotool key --delay 40 " + names), 0) << names;
    }

    // The box titled so, once it shows (within 20 s); empty when none came.
    std::string box() {
        return pelzak::test::find_window(*x, "--name '^Pelzak: hall of fame$'", 20);
    }

    void answer_box(const std::string& key) {
        const std::string id = box();
        ASSERT_FALSE(id.empty()) << "no box; the program said: " << game->errors();
        ASSERT_EQ(x->run("xdotool windowfocus --sync " + id + " key " + key), 0);
    }

    std::unique_ptr<pelzak::test::VirtualDisplay> x;
    std::unique_ptr<pelzak::test::GameProcess> game;
};

TEST_P(WindowPrompt, TheAnswerDecidesWhatIsSent) {
    const PromptCase& c = GetParam();
    test::TempFolder hall_folder;
    std::unique_ptr<test::HallProcess> hall;
    const test::ClosedPort closed;
    ASSERT_TRUE(closed.bound());
    std::string url = closed.url();
    if (c.hall_up) {
        const std::string key_file = hall_folder.file("hall.key");
        test::write_file(key_file, std::string(test::test_key_hex) + "\n");
        chmod(key_file.c_str(), 0600);
        std::vector<std::string> arguments{"--db",        "sqlite:" + hall_folder.file("hall.db"),
                                           "--key",       key_file,
                                           "--simulator", PELZAK_SIM_BINARY};
        if (pelzak::test::under_address_sanitizer())
            arguments.insert(arguments.end(), {"--verify-memory-mb", "0"});
        hall = std::make_unique<test::HallProcess>(arguments, hall_folder.path());
        ASSERT_TRUE(hall->ready()) << hall->log();
        url = "http://127.0.0.1:" + std::to_string(hall->port());
    }
    const pelzak::test::GameDir dir;
    dir.write("pelzak.ini", pelzak::test::settings_bytes("Nie", 1, 1, "Ala", -1));
    game = std::make_unique<pelzak::test::GameProcess>(PELZAK_BINARY, dir.path(), x->name(),
                                                       std::vector<std::string>{"--hall", url},
                                                       std::vector<std::string>{"LC_ALL=C"});
    const std::string window = pelzak::test::game_window(*x);
    ASSERT_FALSE(window.empty()) << "no window; the program said: " << game->errors();
    ASSERT_EQ(x->run("xdotool windowfocus --sync " + window), 0);
    ASSERT_TRUE(game->wait_ready(10'000)) << "the menu did not wait";

    // A game to its end by itself, its new best under the name Bob, and Esc from the menu.
    auto since = std::chrono::steady_clock::now();
    keys("Return");
    ASSERT_TRUE(game->ready_after(since, 60'000)) << "the name entry did not wait";
    since = std::chrono::steady_clock::now();
    keys("B o b Return");
    ASSERT_TRUE(game->ready_after(since, 10'000)) << "the menu did not come back";
    keys("Escape");

    answer_box(c.answer);
    if (std::string(c.answer) == "Return") answer_box("Return");  // the hall's answer
    EXPECT_EQ(game->wait_exit(20'000), 0) << game->errors();

    EXPECT_TRUE(dir.exists("replays/best.pzr"));
    EXPECT_EQ(dir.exists("replays/best.token"), c.hall_up);
    EXPECT_NE(test::read_file(dir.path() + "/config/pelzak/window.conf").find("hall=" + url),
              std::string::npos);
    if (!hall) return;
    httplib::Client client("127.0.0.1", hall->port());
    const auto listed = client.Get("/api/hall");
    ASSERT_TRUE(listed);
    const json runs = json::parse(listed->body)["runs"];
    ASSERT_EQ(runs.size(), c.listed) << runs << hall->log();
    if (c.listed > 0) {
        EXPECT_EQ(runs[0]["name"], "Bob");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, WindowPrompt,
    testing::Values(PromptCase{"yes_to_a_hall_that_is_up", true, "Return", 1},
                    PromptCase{"no_to_a_hall_that_is_up", true, "Escape", 0},
                    PromptCase{"yes_to_a_hall_that_is_down", false, "Return", 0}),
    [](const testing::TestParamInfo<PromptCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pelzak::hall
