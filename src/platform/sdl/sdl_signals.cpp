/*
 * Signal handlers record SIGINT in one flag and SIGTERM or SIGHUP in another, and the take calls
 * read and clear them.
 */
#include "platform/sdl/sdl_signals.h"

#include <atomic>

namespace pelzak::sdl {

namespace {

// Outside the class, since a handler is given a signal number and no object.
std::atomic<bool> interrupted{false};
std::atomic<bool> terminated{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

extern "C" void on_interrupt(int) {
    interrupted.store(true);
}

extern "C" void on_terminate(int) {
    terminated.store(true);
}

void install(int signal, void (*handler)(int), struct sigaction& previous) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a sleep cut short lets the host look at once
    sigaction(signal, &action, &previous);
}

}  // namespace

SignalWatch::SignalWatch() {
    // Cleared before the handlers go in, so a signal that comes during the installs is kept.
    interrupted.store(false);
    terminated.store(false);
    install(SIGINT, on_interrupt, previous_int_);
    install(SIGTERM, on_terminate, previous_term_);
    install(SIGHUP, on_terminate, previous_hup_);  // the terminal went away: end as on SIGTERM
}

SignalWatch::~SignalWatch() {
    sigaction(SIGINT, &previous_int_, nullptr);
    sigaction(SIGTERM, &previous_term_, nullptr);
    sigaction(SIGHUP, &previous_hup_, nullptr);
}

bool SignalWatch::take_interrupt() {
    // One step reads and clears, so no signal is lost in between; several before a call count as
    // one.
    return interrupted.exchange(false);
}

bool SignalWatch::take_terminate() {
    return terminated.exchange(false);
}

}  // namespace pelzak::sdl
