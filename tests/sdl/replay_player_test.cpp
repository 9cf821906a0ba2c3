// The window's replay player without a window: where each key's seek lands, how its keys pause
// and step, and what the strip over the picture shows and when.
#include "hosts/window/replay_player.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "hosts/window/player_overlay.h"

namespace pelzak::sdl {
namespace {

// Checks a ReplayPlayer with real time passed in as plain numbers, so a minute can go by without
// waiting. player_at brings the player's clock to a chosen program time; tests then send keys or
// bar shares through act and seek_share and read the result back from the clock. A seek doesn't
// move the run: it marks it as restarting, and begin_run has to follow before the clock can be
// held at the new time. The last tests build strip views directly, then check their text, bar
// width and drawing over a game screen. Times are in microseconds.
constexpr std::int64_t s = 1'000'000;
constexpr std::int64_t length = 10 * 60 * s;

// A player whose run has reached the program's time at_us (at full speed, then at 1× again).
ReplayPlayer player_at(std::int64_t at_us, std::int64_t real_us = 0) {
    // At rate 0 a wait is let go at once, however far ahead it lies, so the clock reaches at_us
    // while real time stands at real_us. Rate 1 must come after the wait, or the wait would be
    // held for real time to pass.
    ReplayPlayer p(length, real_us);
    p.clock().begin_run(real_us);
    p.clock().set_rate(0, real_us);
    // An EXPECT, since GoogleTest's ASSERT macros return without a value and so can't be used in a
    // function that returns a player.
    EXPECT_EQ(p.clock().at_wait(at_us, real_us).turn, PlaybackClock::Turn::go);
    p.clock().set_rate(1, real_us);
    return p;
}

struct SeekCase {
    std::string name;
    std::int64_t from_us;
    PlayerKey key;
    std::int64_t lands_us;
};

// GoogleTest finds this by the argument's namespace, so it has to stay beside SeekCase; without it
// a case would be printed as raw bytes.
void PrintTo(const SeekCase& c, std::ostream* os) {
    *os << c.name;
}

class PlayerSeekKey : public ::testing::TestWithParam<SeekCase> {};

TEST_P(PlayerSeekKey, EndsTheRunForASeekToItsTime) {
    const SeekCase& c = GetParam();
    ReplayPlayer p = player_at(c.from_us);
    p.act(c.key, 0);
    // Until the run begins again, position_us already gives the seek's target: back 10 s from 30 s
    // reads 20 s here.
    ASSERT_TRUE(p.clock().restarting());
    EXPECT_EQ(p.clock().position_us(0), c.lands_us);
    // The run played again stands at that time, paused.
    p.clock().begin_run(0);
    // The wait lies a second past the end, so a run that ignored the seek's target would show a
    // later time than lands_us.
    EXPECT_EQ(p.clock().at_wait(length + s, 0).turn, PlaybackClock::Turn::hold);
    EXPECT_EQ(p.clock().now_us(0), c.lands_us);
    EXPECT_TRUE(p.clock().paused());
}

// The lambda makes the test names from the cases, so each name must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Keys, PlayerSeekKey,
    ::testing::Values(SeekCase{"TenSecondsBack", 30 * s, PlayerKey::back_10_s, 20 * s},
                      SeekCase{"TenSecondsOn", 30 * s, PlayerKey::forward_10_s, 40 * s},
                      SeekCase{"AMinuteBackPastTheStart", 30 * s, PlayerKey::back_1_min, 0},
                      SeekCase{"AMinuteOn", 30 * s, PlayerKey::forward_1_min, 90 * s},
                      SeekCase{"ToTheStart", 30 * s, PlayerKey::to_start, 0},
                      // The last input ends the run soon after: a seek holds just before it.
                      SeekCase{"ToTheEnd", 30 * s, PlayerKey::to_end, length - 1},
                      SeekCase{"OnPastTheEnd", length - 5 * s, PlayerKey::forward_10_s,
                               length - 1}),
    [](const auto& info) { return info.param.name; });

TEST(ReplayPlayer, ASecondSeekGoesOnFromTheFirstOnesTime) {
    ReplayPlayer p = player_at(30 * s);
    p.act(PlayerKey::forward_1_min, 0);
    p.act(PlayerKey::back_10_s, 0);  // before the run has been played again
    // 30 s + 60 s - 10 s: the second key counts from the pending target of 90 s, not from the 30 s
    // the run had reached.
    EXPECT_EQ(p.clock().position_us(0), 80 * s);
    p.clock().begin_run(0);
    p.act(PlayerKey::forward_10_s, 0);  // while it is played up to the first
    EXPECT_EQ(p.clock().position_us(0), 90 * s);
}

TEST(ReplayPlayer, AClickOnTheBarSeeksToItsShareOfTheLength) {
    ReplayPlayer p = player_at(30 * s);
    const PixelRect bar = player_bar_box();
    const auto left = player_bar_share(bar.x, bar.y);
    // The last pixel inside the bar, bar.x + bar.w - 1, must give exactly 1.0, or a click could
    // not reach the end.
    const auto right = player_bar_share(bar.x + bar.w - 1, bar.y + bar.h - 1);
    ASSERT_TRUE(left && right);
    EXPECT_EQ(*left, 0.0);
    EXPECT_EQ(*right, 1.0);
    EXPECT_FALSE(player_bar_share(bar.x - 1, bar.y)) << "left of the bar";
    EXPECT_FALSE(player_bar_share(bar.x, player_strip_box().y - 1)) << "above the strip";
    p.seek_share(0.25, 0);
    EXPECT_EQ(p.clock().position_us(0), length / 4);
    // A full share is clamped as the end key is: to length - 1, one microsecond short of the
    // length.
    p.seek_share(*right, 0);
    EXPECT_EQ(p.clock().position_us(0), length - 1);
}

TEST(ReplayPlayer, ARateGoesOnAndAStepWhilePlayingPausesFirst) {
    ReplayPlayer p = player_at(30 * s);
    p.act(PlayerKey::pause, 0);
    ASSERT_TRUE(p.clock().standing());
    // A rate key also ends the pause. Sound is on at 1× and off at 4×.
    p.act(PlayerKey::rate_4, 0);
    EXPECT_FALSE(p.clock().paused());
    EXPECT_EQ(p.clock().rate(), 4);
    EXPECT_FALSE(p.clock().audible());
    p.act(PlayerKey::rate_1, 0);
    EXPECT_TRUE(p.clock().audible());

    p.act(PlayerKey::step, 0);
    EXPECT_TRUE(p.clock().standing()) << "the first step while playing pauses";
    // A step from standing lets the run go until the next number is reached: from 7, it stands
    // again at 8.
    p.clock().reached(7);
    p.act(PlayerKey::step, 0);
    EXPECT_FALSE(p.clock().standing());
    p.clock().reached(8);
    EXPECT_TRUE(p.clock().standing());
}

TEST(ReplayPlayer, TheStripShowsAfterAKeyAndWhileTheRunIsHeld) {
    ReplayPlayer p(length, 0);
    p.clock().begin_run(0);
    EXPECT_TRUE(p.view(0).shown) << "at the start";
    // The strip's time is half open: shown up to strip_shown_us - 1 after the key, hidden at
    // strip_shown_us itself.
    EXPECT_FALSE(p.view(strip_shown_us).shown);
    EXPECT_EQ(p.next_change_us(strip_shown_us), INT64_MAX) << "a hidden strip wakes nothing";
    p.act(PlayerKey::rate_2, 5 * s);
    EXPECT_TRUE(p.view(5 * s + strip_shown_us - 1).shown);
    // An upper bound, as an earlier wake does no harm, while a later one would leave the strip up
    // too long.
    EXPECT_LE(p.next_change_us(5 * s), 5 * s + strip_shown_us);
    EXPECT_FALSE(p.view(5 * s + strip_shown_us).shown);
    p.act(PlayerKey::pause, 20 * s);
    EXPECT_TRUE(p.view(20 * s + 60 * s).shown) << "paused a minute";
    EXPECT_EQ(p.next_change_us(20 * s), INT64_MAX) << "a still strip is drawn once";
}

TEST(PlayerStrip, ShowsTheStateTheRateTheTimeAndTheLength) {
    // Of the two flags after the first, the second one wins: both set give ">>", the first alone
    // "||". Rate 0 reads "max", and a length of 61 s and 1 µs is rounded up to 1:02.
    EXPECT_EQ(player_text(player_view(true, true, false, 4, 65 * s, length)),
              "|| 4x  1:05 / 10:00");
    EXPECT_EQ(player_text(player_view(true, false, false, 0, 0, 61 * s + 1)),
              ">  max  0:00 / 1:02");
    EXPECT_EQ(player_text(player_view(true, true, true, 1, 90 * s, length)), ">> 1x  1:30 / 10:00");
    // The bar fills with the time: empty at the start, whole at the end.
    const int inside = player_bar_box().w - 2;
    EXPECT_EQ(player_view(true, false, false, 1, 0, length).bar_px, 0);
    EXPECT_EQ(player_view(true, false, false, 1, length / 2, length).bar_px, inside / 2);
    // A time past the length must not fill beyond the inside of the bar, which is two pixels
    // narrower than its box.
    EXPECT_EQ(player_view(true, false, false, 1, length + s, length).bar_px, inside);
}

TEST(PlayerStrip, IsDrawnOverACopyOfTheGamesScreenOnly) {
    Screen game;
    game.graphics_on = true;
    game.pixels.fill(4);
    game.generation = 9;
    PlayerOverlay overlay;
    const PlayerView view = player_view(true, true, false, 1, 0, length);
    // A new overlay has drawn nothing, so any shown view is stale; frame records the view it drew.
    EXPECT_TRUE(overlay.stale(view));
    const Screen& shown = overlay.frame(game, view);
    EXPECT_FALSE(overlay.stale(view));
    EXPECT_NE(&shown, &game);
    EXPECT_EQ(shown.generation, game.generation);
    const PixelRect strip = player_strip_box();
    // The screen was filled with 4, so another value here proves the strip was drawn; the row just
    // above it must keep its 4.
    EXPECT_NE(shown.pixels[static_cast<std::size_t>(strip.y + 2) * screen_width + 2], 4);
    EXPECT_EQ(shown.pixels[static_cast<std::size_t>(strip.y - 1) * screen_width], 4)
        << "above the strip";
    for (const std::uint8_t p : game.pixels)
        ASSERT_EQ(p, 4) << "the game's own screen was drawn into";
    // Hidden, the frame is the game's screen itself.
    const PlayerView hidden = player_view(false, false, false, 1, 0, length);
    EXPECT_TRUE(overlay.stale(hidden));
    // Comparing addresses shows that no copy is handed out while the strip is hidden.
    EXPECT_EQ(&overlay.frame(game, hidden), &game);
}

}  // namespace
}  // namespace pelzak::sdl
