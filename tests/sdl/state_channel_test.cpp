// The ready lines a test of the window reads: nothing without PELZAK_STATE_FD, a clear word and
// no channel for a value that names no descriptor to write to, numbered lines on the steady
// clock, and never a wait for a reader that is slow or gone.
#include "hosts/window/state_channel.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace pelzak::sdl {
namespace {

// A pipe for the test, closed at the end; PELZAK_STATE_FD as it was comes back too.
class StateChannelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(pipe(ends_), 0);
        const char* before = std::getenv("PELZAK_STATE_FD");
        if (before != nullptr) before_ = before;
    }
    void TearDown() override {
        for (int& fd : ends_)
            if (fd >= 0) close(fd);
        if (before_.empty()) {
            unsetenv("PELZAK_STATE_FD");
        } else {
            setenv("PELZAK_STATE_FD", before_.c_str(), 1);
        }
    }
    void name_writing_end() { setenv("PELZAK_STATE_FD", std::to_string(ends_[1]).c_str(), 1); }
    std::string take() {
        char buffer[4096];
        fcntl(ends_[0], F_SETFL, O_NONBLOCK);
        const ssize_t got = read(ends_[0], buffer, sizeof buffer);
        return got > 0 ? std::string(buffer, static_cast<std::size_t>(got)) : "";
    }

    int ends_[2] = {-1, -1};
    std::string before_;
};

TEST_F(StateChannelTest, LinesCountUpOnTheSteadyClock) {
    name_writing_end();
    const auto before = std::chrono::duration_cast<std::chrono::microseconds>(
                            std::chrono::steady_clock::now().time_since_epoch())
                            .count();
    {
        StateChannel channel;
        ASSERT_TRUE(channel.open());
        channel.waiting_for_input();
        channel.waiting_for_input();
        ends_[1] = -1;  // the channel's own now, closed with it
    }
    const auto after = std::chrono::duration_cast<std::chrono::microseconds>(
                           std::chrono::steady_clock::now().time_since_epoch())
                           .count();
    const std::string lines = take();
    unsigned long long first = 0;
    unsigned long long second = 0;
    long long first_us = 0;
    long long second_us = 0;
    ASSERT_EQ(std::sscanf(lines.c_str(), "ready %llu %lld\nready %llu %lld\n", &first, &first_us,
                          &second, &second_us),
              4)
        << lines;
    EXPECT_EQ(first, 1u);
    EXPECT_EQ(second, 2u);
    EXPECT_LE(before, first_us);
    EXPECT_LE(first_us, second_us);
    EXPECT_LE(second_us, after);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 2) << lines;
}

struct RefusedCase {
    const char* name;
    const char* value;  // nullptr: unset; "READ": the pipe's reading end
    bool told;          // a word on standard error
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.name;
}

class NoChannel : public StateChannelTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(NoChannel, WritesNothing) {
    const std::string read_end = std::to_string(ends_[0]);
    if (GetParam().value == nullptr) {
        unsetenv("PELZAK_STATE_FD");
    } else {
        const std::string value =
            std::string(GetParam().value) == "READ" ? read_end : GetParam().value;
        setenv("PELZAK_STATE_FD", value.c_str(), 1);
    }
    ::testing::internal::CaptureStderr();
    StateChannel channel;
    channel.waiting_for_input();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(channel.open());
    EXPECT_EQ(take(), "");
    if (GetParam().told) {
        EXPECT_NE(said.find("PELZAK_STATE_FD"), std::string::npos) << said;
    } else {
        EXPECT_EQ(said, "");
    }
}

INSTANTIATE_TEST_SUITE_P(Values, NoChannel,
                         ::testing::Values(RefusedCase{"unset", nullptr, false},
                                           RefusedCase{"empty", "", false},
                                           RefusedCase{"not_a_number", "three", true},
                                           RefusedCase{"number_and_more", "1x", true},
                                           RefusedCase{"negative", "-1", true},
                                           RefusedCase{"not_open", "999999", true},
                                           RefusedCase{"open_for_reading_only", "READ", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A reader that reads nothing: the lines that do not fit are dropped, the program goes on.
TEST_F(StateChannelTest, AFullPipeDropsLinesWithoutWaiting) {
    name_writing_end();
    StateChannel channel;
    ASSERT_TRUE(channel.open());
    for (int i = 0; i < 100'000; ++i)  // far more than a pipe holds
        channel.waiting_for_input();
    EXPECT_TRUE(channel.open());
    EXPECT_TRUE(take().starts_with("ready 1 "));
    ends_[1] = -1;  // the channel's own now
}

// The reader gone: the channel closes, and the program lives on (it ignores SIGPIPE).
TEST_F(StateChannelTest, AReaderGoneClosesTheChannel) {
    name_writing_end();
    StateChannel channel;
    close(ends_[0]);
    ends_[0] = -1;
    void (*before)(int) = signal(SIGPIPE, SIG_IGN);
    channel.waiting_for_input();
    signal(SIGPIPE, before);
    EXPECT_FALSE(channel.open());
    ends_[1] = -1;  // closed by the channel
}

}  // namespace
}  // namespace pelzak::sdl
