// For tests of the real window: where PELZAK_STATE_FD names an open descriptor (a pipe's end
// the test keeps reading), a line "ready COUNT MICROSECONDS\n" goes there each time the window
// shows the screen as the program left it and the program waits for input. COUNT goes up by one
// a line; MICROSECONDS is the system's steady clock (CLOCK_MONOTONIC) when the line was written,
// so that a test can tell a line written after a moment of its own. A line that the descriptor
// cannot take at once (a full pipe) is dropped: the program never waits for its reader. Without
// the variable nothing is ever written, and the channel costs no system call.
#pragma once

#include <cstdint>

namespace pelzak::sdl {

class StateChannel {
  public:
    StateChannel();  // reads PELZAK_STATE_FD
    ~StateChannel();
    StateChannel(const StateChannel&) = delete;
    StateChannel& operator=(const StateChannel&) = delete;

    bool open() const { return fd_ >= 0; }
    // The window shows what the program drew, and the program waits for input.
    void waiting_for_input();
    // A replay's player holds the run still at hand-over point handover, and the window shows
    // it: the same line with " held HANDOVER" at its end.
    void player_holds(std::uint64_t handover);

  private:
    void write_line(const char* tail);
    int fd_ = -1;
    std::uint64_t count_ = 0;
};

}  // namespace pelzak::sdl
