// The keyboard: the PC's 15-key type-ahead queue and the Ctrl-Break watch.
#pragma once

#include <cstdint>

#include "host_kit/pc_keys.h"

namespace pelzak {

struct InputEvent;

// The codes that read_key returns and the program tests.
inline constexpr std::uint8_t key_extended = 0;  // a key without a character code; its scan follows
inline constexpr std::uint8_t key_backspace = 8;
inline constexpr std::uint8_t key_enter = 13;
inline constexpr std::uint8_t key_esc = 27;

// Scan codes that follow key_extended.
using pc_key::scan_down;
using pc_key::scan_left;
using pc_key::scan_right;
using pc_key::scan_up;
inline constexpr std::uint8_t scan_alt_x = pc_key::scan_of(pc_key::KeyPosition::x);

// True while a code waits (the scan code of an extended key included) or a Ctrl-Break has been
// noted. Never waits and takes nothing.
bool key_pressed();

// Waits for a key and returns its character code; a key without one gives 0, and the next call
// its scan code. After a Ctrl-Break it empties the queue, writes "^C" and ends the program (255).
std::uint8_t read_key();

}  // namespace pelzak
