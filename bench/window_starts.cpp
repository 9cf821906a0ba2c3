/*
 * Runs a program as a child process, waits for X events up to a deadline, then terminates and
 * reaps the child. The pid from start_quietly is what end_start takes, and next_event reads the
 * same connection that end_start empties, so one start's events don't reach the next.
 */
#include "window_starts.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>

extern char** environ;

namespace pelzak::bench {

std::vector<NamedCommand> named_commands(int argc, char** argv, int from) {
    // One empty entry up front keeps back() valid; "a x -- b" gives a with x, then b with no
    // arguments.
    std::vector<NamedCommand> programs(1);
    for (int i = from; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--") {
            programs.emplace_back();
        } else if (programs.back().name.empty()) {
            programs.back().name = a;
        } else {
            programs.back().command.push_back(a);
        }
    }
    return programs;
}

pid_t start_quietly(const std::vector<std::string>& command) {
    std::vector<char*> argv;
    for (const std::string& a : command)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    // posix_spawnp returns its error number, and pid is unspecified after a failure, hence the
    // reset.
    if (posix_spawnp(&pid, argv[0], &files, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&files);
    return pid;
}

bool next_event(Display* display, XEvent& event, int timeout_ms) {
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::milliseconds(timeout_ms);
    // Events may already sit in Xlib's queue, where poll on the socket would miss them.
    while (XPending(display) == 0) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        if (left <= 0) return false;
        pollfd p{ConnectionNumber(display), POLLIN, 0};
        // The cast cuts 4.6 ms to 4, so one is added; an early wake-up only loops.
        poll(&p, 1, static_cast<int>(left) + 1);
    }
    XNextEvent(display, &event);
    return true;
}

void end_start(Display* display, pid_t pid) {
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    // What the ended window left on the connection (its destruction, late reports) is dropped;
    // errors for a window already gone are not this program's.
    XSync(display, False);
    XEvent event;
    while (XPending(display) != 0)
        XNextEvent(display, &event);
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    // An even count takes the upper middle: of four values, the third.
    return v.empty() ? -1 : v[v.size() / 2];
}

int ignore_x_error(Display* /*display*/, XErrorEvent* /*error*/) {
    return 0;
}

}  // namespace pelzak::bench
