// What the BIOS queues for a key press (key_press.h), the same for every host: a key's code and
// scan in its shift state, a Ctrl-Break, or, for a character key pressed alone, nothing until the
// layout's character comes, which goes with the key's scan code.
#pragma once

#include <cstdint>

#include "host_kit/key_press.h"
#include "host_kit/pc_keys.h"

namespace pelzak {

struct BiosKey {
    enum class Kind : std::uint8_t {
        code,        // code: what the BIOS queues (exists false: nothing)
        ctrl_break,  // a Ctrl-Break
        typed,       // a character key alone: the layout's character; code.scan is the key's
    };
    Kind kind = Kind::code;
    pc_key::Code code;
};

BiosKey bios_key(const KeyPress& press);

// A character of code page 852 that the layout typed, with the scan code of the key that typed
// it; with none (0), the scan of the US key that types the character, 0 where none does.
pc_key::Code typed_character(std::uint8_t code, std::uint8_t key_scan);

}  // namespace pelzak
