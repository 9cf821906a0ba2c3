// Signals from outside the window: SIGINT (Ctrl+C in the terminal) is the PC's Ctrl-Break,
// SIGTERM and SIGHUP (the terminal went away) ask the program to end the way closing the window
// does, and SIGUSR1 asks for the window to be raised (a second copy started in the same game
// folder sends it). The signals are taken by a thread of their own, which wakes the host from
// whatever wait it is in, so the host never has to wake up to look for them. The thread starts
// when the host first waits or shows its first frame: a second thread slows SDL's start of the
// window system by milliseconds, and a signal that comes before it waits, blocked, until then.
#pragma once

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <functional>
#include <thread>

namespace pelzak::sdl {

class SignalWatch {
  public:
    // Blocks the signals in the calling thread and in every thread started after it (make it
    // before any other thread); wake is called on the watch's thread after each signal.
    explicit SignalWatch(std::function<void()> wake);
    ~SignalWatch();  // the signals' earlier handling comes back
    // Starts the watch's thread, once; the signals that came before are taken at once.
    void start();
    SignalWatch(const SignalWatch&) = delete;
    SignalWatch& operator=(const SignalWatch&) = delete;

    // Whether the signal came since the last call.
    bool take_interrupt() { return interrupted_.exchange(false); }
    bool take_terminate() { return terminated_.exchange(false); }
    bool take_raise() { return raise_.exchange(false); }

  private:
    void watch();

    std::function<void()> wake_;
    sigset_t signals_{};
    sigset_t previous_mask_{};
    std::atomic<bool> interrupted_{false};
    std::atomic<bool> terminated_{false};
    std::atomic<bool> raise_{false};
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

}  // namespace pelzak::sdl
