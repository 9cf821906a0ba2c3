// The end of the program: exit statuses, end-of-program actions, the run-time error report and
// the text screen.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace pelzak {

inline constexpr int exit_normal = 0;
inline constexpr int exit_graphics_not_initialised = 1;
inline constexpr int exit_ctrl_break = 255;

// Where in the program a run-time error happened, printed as SSSS:OOOO: segment names the
// module, offset the operation within it.
struct CodeLocation {
    std::uint16_t segment = 0;
    std::uint16_t offset = 0;
};

using ExitAction = void (*)();

// Actions run once each at every end of the program, the last registered first.
void add_exit_action(ExitAction action);

// Ends the program at once with this status.
[[noreturn]] void end_program(int status);

// Ends the program with a run-time error: the report line, the error number as the status.
[[noreturn]] void run_time_error(int number, CodeLocation where);

// The platform's answer to a host's close request: the innermost CloseGuard's action runs once,
// then the program ends with exit status 0.
[[noreturn]] void request_close();

// What a close would keep, kept now while the program goes on: the innermost CloseGuard's
// action runs and the guard stays, for a host that may be ended later without a close request
// (a browser's hidden tab). Nothing without a guard.
void keep_for_close();

// What a screen must still do if the player asks the program to close (the window's close
// button, a request to end the process) while it runs. While a guard lives, a close request
// first runs its action, then ends the program with exit status 0; the action may end it in
// its own way instead (a failed save). Without a guard a close ends the program at once.
class CloseGuard {
  public:
    explicit CloseGuard(std::function<void()> action);
    ~CloseGuard();
    CloseGuard(const CloseGuard&) = delete;
    CloseGuard& operator=(const CloseGuard&) = delete;

  private:
    friend void request_close();
    friend void keep_for_close();
    std::function<void()> action_;
    CloseGuard* outer_;
};

// Writes bytes on the PC's text screen.
void write_text(std::string_view bytes);

}  // namespace pelzak
