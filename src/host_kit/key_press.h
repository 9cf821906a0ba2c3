// A key pressed on the PC's keyboard as a host found it: which key, where it sits and the shift
// keys held. Each host turns its own key events into this in one place; bios_key.h says what the
// BIOS queues for it.
#pragma once

#include <optional>

#include "host_kit/pc_keys.h"

namespace pelzak {

struct KeyPress {
    std::optional<pc_key::PcKey> named;  // a key that types no character
    // Otherwise the place of the character key; nullopt for a key the PC did not have (or one
    // that gives no code with Ctrl or Alt).
    std::optional<pc_key::KeyPosition> position;
    char letter = 0;      // the letter a to z that the layout puts on the key; 0 for none
    bool breaks = false;  // the Pause key, or the key that types C: Ctrl with it is Ctrl-Break
    bool shift = false;
    bool ctrl = false;  // AltGr counts as neither Ctrl nor Alt
    bool alt = false;
};

}  // namespace pelzak
