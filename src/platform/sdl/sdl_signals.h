// Signals from outside the window: SIGINT (Ctrl+C in the terminal) is the PC's Ctrl-Break, and
// SIGTERM (and SIGHUP, the terminal gone) asks the program to end the way closing the window
// does.
#pragma once

#include <csignal>

namespace pelzak::sdl {

class SignalWatch {
  public:
    SignalWatch();  // installs the handlers; the ones before come back at the end
    ~SignalWatch();
    SignalWatch(const SignalWatch&) = delete;
    SignalWatch& operator=(const SignalWatch&) = delete;

    // Whether the signal came since the last call.
    bool take_interrupt();
    bool take_terminate();

  private:
    struct sigaction previous_int_ {};
    struct sigaction previous_term_ {};
    struct sigaction previous_hup_ {};
};

}  // namespace pelzak::sdl
