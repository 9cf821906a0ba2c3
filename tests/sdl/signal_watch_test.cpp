// The signals' watch starts its thread late (the window's start goes first): a signal sent to the
// process before that waits, blocked, and is taken as the thread starts; one that is never taken
// is dropped at the end instead of ending the process with its default action.
#include "hosts/window/signal_watch.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>

namespace pelzak::sdl {
namespace {

enum class Taken { interrupt, terminate, raise };

struct SignalCase {
    const char* name;
    int signal;
    Taken taken;
};

void PrintTo(const SignalCase& c, std::ostream* os) {
    *os << c.name;
}

bool take(SignalWatch& watch, Taken what) {
    switch (what) {
        case Taken::interrupt:
            return watch.take_interrupt();
        case Taken::terminate:
            return watch.take_terminate();
        case Taken::raise:
            return watch.take_raise();
    }
    return false;
}

class SignalBeforeStart : public ::testing::TestWithParam<SignalCase> {};

TEST_P(SignalBeforeStart, IsTakenAsTheWatchStarts) {
    std::mutex lock;
    std::condition_variable woken;
    int wakes = 0;
    SignalWatch watch([&] {
        const std::lock_guard<std::mutex> hold(lock);
        ++wakes;
        woken.notify_all();
    });
    ASSERT_EQ(kill(getpid(), GetParam().signal), 0);
    // Blocked in every thread, the signal waits on the process until the watch takes it.
    sigset_t pending;
    ASSERT_EQ(sigpending(&pending), 0);
    EXPECT_TRUE(sigismember(&pending, GetParam().signal)) << "taken before the watch started";

    watch.start();
    std::unique_lock<std::mutex> hold(lock);
    EXPECT_TRUE(woken.wait_for(hold, std::chrono::seconds(5), [&] { return wakes > 0; }))
        << "the watch never took the signal";
    EXPECT_EQ(wakes, 1);
    hold.unlock();
    EXPECT_TRUE(take(watch, GetParam().taken));
    EXPECT_FALSE(take(watch, GetParam().taken)) << "taken once only";
}

INSTANTIATE_TEST_SUITE_P(SignalWatch, SignalBeforeStart,
                         ::testing::Values(SignalCase{"term", SIGTERM, Taken::terminate},
                                           SignalCase{"hangup", SIGHUP, Taken::terminate},
                                           SignalCase{"interrupt", SIGINT, Taken::interrupt},
                                           SignalCase{"raise", SIGUSR1, Taken::raise}),
                         [](const auto& info) { return std::string(info.param.name); });

// Never started, or started: a SIGTERM still waiting at the end goes, the process lives on and
// the signal is no longer blocked.
TEST(SignalWatch, ASignalLeftAtTheEndIsDroppedAndTheMaskComesBack) {
    for (const bool started : {false, true}) {
        {
            SignalWatch watch(nullptr);
            if (started) watch.start();
            ASSERT_EQ(kill(getpid(), SIGTERM), 0);
        }
        sigset_t mask;
        ASSERT_EQ(pthread_sigmask(SIG_BLOCK, nullptr, &mask), 0);
        EXPECT_FALSE(sigismember(&mask, SIGTERM)) << "started: " << started;
        sigset_t pending;
        ASSERT_EQ(sigpending(&pending), 0);
        EXPECT_FALSE(sigismember(&pending, SIGTERM)) << "started: " << started;
    }
}

}  // namespace
}  // namespace pelzak::sdl
