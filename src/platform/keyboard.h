// The keyboard: the PC's 15-key type-ahead queue and the Ctrl-Break watch.
#pragma once

#include <cstdint>

namespace pelzak {

inline constexpr int key_queue_size = 15;

// True while a code waits (the scan code of an extended key included) or a Ctrl-Break has been
// noted. Never waits and takes nothing.
bool key_pressed();

// Waits for a key and returns its character code; a key without one gives 0, and the next call
// its scan code. After a Ctrl-Break it empties the queue, writes "^C" and ends the program (255).
std::uint8_t read_key();

}  // namespace pelzak
