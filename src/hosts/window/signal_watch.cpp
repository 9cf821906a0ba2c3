#include "hosts/window/signal_watch.h"

#include <utility>

namespace pelzak::sdl {

SignalWatch::SignalWatch(std::function<void()> wake) : wake_(std::move(wake)) {
    sigemptyset(&signals_);
    sigaddset(&signals_, SIGINT);
    sigaddset(&signals_, SIGTERM);
    sigaddset(&signals_, SIGHUP);  // the terminal went away: end as on SIGTERM
    sigaddset(&signals_, SIGUSR1);
    pthread_sigmask(SIG_BLOCK, &signals_, &previous_mask_);
}

void SignalWatch::start() {
    if (!thread_.joinable()) thread_ = std::thread([this] { watch(); });
}

SignalWatch::~SignalWatch() {
    if (thread_.joinable()) {
        stopping_.store(true);
        pthread_kill(thread_.native_handle(), SIGUSR1);
        thread_.join();
    }
    // A signal still waiting came too late to be taken: it is dropped rather than delivered with
    // its default action as the mask comes back.
    const timespec now{};
    while (sigtimedwait(&signals_, nullptr, &now) > 0) {
    }
    pthread_sigmask(SIG_SETMASK, &previous_mask_, nullptr);
}

void SignalWatch::watch() {
    for (;;) {
        int signal = 0;
        if (sigwait(&signals_, &signal) != 0) continue;
        if (stopping_.load()) return;
        if (signal == SIGINT) interrupted_.store(true);
        if (signal == SIGTERM || signal == SIGHUP) terminated_.store(true);
        if (signal == SIGUSR1) raise_.store(true);
        if (wake_) wake_();
    }
}

}  // namespace pelzak::sdl
