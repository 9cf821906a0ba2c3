// Runs of generated players (keys, pointer moves, instant and held clicks of either button, on
// every screen), recorded through the window's event path and played from their replays: each
// replays to the same end, trace, screen and settings file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

#include "support/game_dir.h"
#include "support/replay_round_trip.h"

namespace pelzak {
namespace {

using test::GameDir;

// The first call at which two traces differ, with a few calls around it.
std::string first_difference(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    const auto at = static_cast<std::size_t>(
        std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first - a.begin());
    std::string text = "calls differ from call " + std::to_string(at) + ":";
    for (std::size_t i = at >= 3 ? at - 3 : 0; i < at + 2; ++i) {
        text +=
            "\n  " + (i < a.size() ? a[i] : "(end)") + "  |  " + (i < b.size() ? b[i] : "(end)");
    }
    return text;
}

class EveryRunReplays : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(EveryRunReplays, ToTheSameEndScreenAndSettings) {
    const std::uint32_t seed = GetParam();
    GameDir dir;
    // Half the players set a new best score with their first game, so they reach the name entry.
    dir.write_settings(seed % 3 == 0 ? "Nie" : "Tak", 1 + static_cast<int>(seed % 9),
                       static_cast<int>(seed % 4), "Ala", seed % 2 == 0 ? -1 : 30000);
    const std::vector<test::PlayerPump> player = test::generate_player(seed);
    const test::RoundTrip trip = test::record_and_replay(player);
    SCOPED_TRACE("the player:\n" + test::describe(player) + "the replay:\n" + trip.replay);

    EXPECT_EQ(trip.replayed.status, trip.recorded.status) << trip.replayed.departure;
    EXPECT_TRUE(trip.replayed.departure.empty()) << trip.replayed.departure;
    EXPECT_TRUE(trip.replayed.calls == trip.recorded.calls)
        << first_difference(trip.recorded.calls, trip.replayed.calls);
    EXPECT_TRUE(trip.replayed.screen.pixels == trip.recorded.screen.pixels);
    EXPECT_EQ(trip.replayed.settings, trip.recorded.settings);
}

std::vector<std::uint32_t> seeds() {
    std::vector<std::uint32_t> all(300);
    std::iota(all.begin(), all.end(), 1U);
    return all;
}

INSTANTIATE_TEST_SUITE_P(Players, EveryRunReplays, ::testing::ValuesIn(seeds()),
                         [](const ::testing::TestParamInfo<std::uint32_t>& info) {
                             return "seed_" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace pelzak
