/*
 * Checks the text form of a recorded run in both directions. A replay is formatted, parsed again
 * and compared with the one it came from, once with its fields filled in and once with the
 * optional ones left out. Malformed texts must come back as an error that carries a message and
 * the number of the offending line. The parser returns either a replay or an error, so each test
 * first asserts which of the two it holds.
 */
#include "runs/replay_file.h"

#include <gtest/gtest.h>

#include <string>

namespace pelzak {
namespace {

Replay sample() {
    Replay r;
    r.mouse = false;
    // The length is given because the text contains a zero byte, at which a plain C string would
    // end; the 17 bytes include it and the 0xFF after it.
    r.settings = std::string("[Dzwiek]\r\nTak\r\n\x00\xFF", 17);
    r.times = {ReplayTime{3, LocalTime{23, 59, 58, 99}}, ReplayTime{9, LocalTime{0, 0, 0, 1}}};
    // Two events share hand-over 3 and two share 12, so equal numbers are allowed although going
    // back is refused below. Times such as 2100'123 check that single microseconds survive the
    // text.
    r.events = {ReplayEvent{1, true, 257, 2100'000, key_event(0, 72)},
                ReplayEvent{3, false, 0, 2100'123, pointer_event(-3, 479)},
                ReplayEvent{3, false, 0, 2100'123, buttons_event(3)},
                ReplayEvent{12, false, 0, 9'000'001, ctrl_break_event()},
                ReplayEvent{12, true, 0, 9'500'000, close_event()}};
    // The largest status the format takes; 256 is refused below.
    r.status = 255;
    return r;
}

bool same(const InputEvent& a, const InputEvent& b) {
    return a.kind == b.kind && a.code == b.code && a.scan == b.scan && a.x == b.x && a.y == b.y &&
           a.buttons == b.buttons;
}

TEST(ReplayFile, WhatIsWrittenReadsBackTheSame) {
    const Replay r = sample();
    const auto parsed = parse_replay(format_replay(r));
    // The message is streamed only when the assertion fails, which is when the variant holds the
    // error, so std::get does not throw here.
    ASSERT_TRUE(std::holds_alternative<Replay>(parsed)) << std::get<ReplayError>(parsed).message;
    const Replay& back = std::get<Replay>(parsed);
    EXPECT_EQ(back.program, r.program);
    EXPECT_EQ(back.mouse, r.mouse);
    EXPECT_EQ(back.settings, r.settings);
    EXPECT_EQ(back.status, r.status);
    ASSERT_EQ(back.times.size(), r.times.size());
    for (std::size_t i = 0; i < r.times.size(); ++i) {
        EXPECT_EQ(back.times[i].handover, r.times[i].handover);
        EXPECT_EQ(back.times[i].time.hour, r.times[i].time.hour);
        EXPECT_EQ(back.times[i].time.hundredths, r.times[i].time.hundredths);
    }
    ASSERT_EQ(back.events.size(), r.events.size());
    for (std::size_t i = 0; i < r.events.size(); ++i) {
        EXPECT_EQ(back.events[i].handover, r.events[i].handover) << i;
        EXPECT_EQ(back.events[i].idle, r.events[i].idle) << i;
        EXPECT_EQ(back.events[i].site, r.events[i].site) << i;
        EXPECT_EQ(back.events[i].time_us, r.events[i].time_us) << i;
        EXPECT_TRUE(same(back.events[i].event, r.events[i].event)) << i;
    }
}

TEST(ReplayFile, ACutRecordingAndAMissingSettingsFileReadBack) {
    // No status is set, and it must read back as absent rather than as 0; the same goes for the
    // settings. This is not the same as text that merely stops, which the cut_short case expects
    // to be refused.
    Replay r;
    r.settings.reset();
    const auto parsed = parse_replay(format_replay(r));
    ASSERT_TRUE(std::holds_alternative<Replay>(parsed));
    EXPECT_FALSE(std::get<Replay>(parsed).settings.has_value());
    EXPECT_FALSE(std::get<Replay>(parsed).status.has_value());
}

struct BadReplay {
    const char* name;
    std::string text;
    int line;  // 0: the file as a whole
};

void PrintTo(const BadReplay& c, std::ostream* os) {
    *os << c.name;
}

class BadReplays : public ::testing::TestWithParam<BadReplay> {};

TEST_P(BadReplays, AreRefusedNamingTheLine) {
    const auto parsed = parse_replay(GetParam().text);
    ASSERT_TRUE(std::holds_alternative<ReplayError>(parsed));
    const ReplayError& e = std::get<ReplayError>(parsed);
    EXPECT_EQ(e.line, GetParam().line) << e.message;
    EXPECT_FALSE(e.message.empty());
}

const std::string head = "pelzak-replay 1\nprogram pelzak 1.0\nmouse yes\nsettings 41\n";

// Something missing, such as the end or the settings line, belongs to no single line and is
// reported as 0. Several limits are tried just past their edge: key code 256, hour 24, status 256.
// The long hand-over number does not fit in 64 bits, so it must be refused instead of wrapping
// round.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadReplays,
    ::testing::Values(
        BadReplay{"empty", "", 0}, BadReplay{"foreign", "GIF89a\n", 1},
        BadReplay{"a_newer_format", "pelzak-replay 2\n", 1},
        BadReplay{"cut_short", head + "1 0.001 key 13 28\n", 0},
        BadReplay{"no_settings_line", "pelzak-replay 1\nprogram pelzak 1.0\nmouse yes\nend 0\n", 0},
        BadReplay{"odd_settings_hex", "pelzak-replay 1\nsettings 4\n", 2},
        BadReplay{"settings_not_hex", "pelzak-replay 1\nsettings 4G\n", 2},
        BadReplay{"key_code_too_large", head + "1 0.001 key 256 28\nend 0\n", 5},
        BadReplay{"button_mask_too_large", head + "1 0.001 buttons 8\nend 0\n", 5},
        BadReplay{"time_without_decimals", head + "1 5 key 13 28\nend 0\n", 5},
        BadReplay{"handover_going_back", head + "5 0.001 key 13 28\n4 0.002 key 13 28\nend 0\n", 6},
        BadReplay{"handover_too_large", head + "99999999999999999999 0.001 close\nend 0\n", 5},
        BadReplay{"clock_out_of_range", head + "time 0 24:00:00.00\nend 0\n", 5},
        BadReplay{"status_out_of_range", head + "end 256\n", 5},
        BadReplay{"unknown_event", head + "1 0.001 jump\nend 0\n", 5},
        BadReplay{"text_after_the_end", head + "end 0\n1 0.001 close\n", 6}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pelzak
