/*
 * Tests a key press in order of precedence: Ctrl-Break first, then named keys, then character keys
 * by their position. A character key alone gives only its scan code, which typed_character joins
 * to the layout's character.
 */
#include "host_kit/bios_key.h"

namespace pelzak {

BiosKey bios_key(const KeyPress& press) {
    if (press.ctrl && press.breaks) return BiosKey{BiosKey::Kind::ctrl_break, pc_key::none};
    if (press.named) {
        return BiosKey{BiosKey::Kind::code,
                       pc_key::key_code(*press.named,
                                        pc_key::shift_state(press.alt, press.ctrl, press.shift))};
    }
    const std::uint8_t scan = press.position ? pc_key::scan_of(*press.position) : 0;
    // Shift is not tested here, since a shifted character also comes from the layout.
    if (!press.alt && !press.ctrl) return BiosKey{BiosKey::Kind::typed, pc_key::Code{0, scan}};
    if (!press.position) return BiosKey{BiosKey::Kind::code, pc_key::none};
    // Alt wins when Ctrl is held as well.
    return BiosKey{BiosKey::Kind::code,
                   press.alt ? pc_key::alt_character(scan, pc_key::on_keypad(*press.position))
                             : pc_key::ctrl_character(press.letter, scan)};
}

pc_key::Code typed_character(std::uint8_t code, std::uint8_t key_scan) {
    if (key_scan != 0) return pc_key::Code{code, key_scan};
    return pc_key::Code{code, pc_key::us_character_scan(static_cast<char>(code))};
}

}  // namespace pelzak
