/*
 * Answers the program's keyboard calls from the shared KeyboardState, which drain_input fills.
 * key_pressed polls and only looks; read_key takes codes, and goes back to the host while there
 * are none. An extended key leaves in two calls, 0 and then its scan code, through pending_scan.
 */
#include "platform/keyboard.h"

#include "platform/machine.h"
#include "platform/poll_site.h"
#include "platform/repeated_drawing.h"
#include "platform/trace.h"

namespace pelzak {

bool key_pressed() {
    poll_host(poll_key_pressed);
    const KeyboardState& k = machine().keyboard;
    return k.break_noted || k.pending_scan >= 0 || k.count > 0;
}

std::uint8_t read_key() {
    Machine& m = machine();
    KeyboardState& k = m.keyboard;
    drain_input();
    std::uint8_t code = 0;
    for (;;) {
        // Tested before the queue, so a break overrides keys that already wait.
        if (k.break_noted) {
            k = KeyboardState{};
            write_text("^C\r\n");
            end_program(exit_ctrl_break);
        }
        if (k.pending_scan >= 0) {
            code = static_cast<std::uint8_t>(k.pending_scan);
            k.pending_scan = -1;
            break;
        }
        if (k.count > 0) {
            const KeyEntry entry = k.queue[k.head];
            k.head = (k.head + 1) % static_cast<int>(k.queue.size());
            --k.count;
            code = entry.code;
            if (code == 0) k.pending_scan = entry.scan;
            break;
        }
        // Waiting for a key is waiting for input and nothing else; no button poll comes, so
        // input held back for one goes first.
        m.input.stop_holding();
        // What was handed over may be a key, so the state is looked at again first.
        if (drain_input()) continue;
        set_poll_site(poll_site_read_key);
        end_drawing_pass();
        m.host->poll(true);
        drain_input();
    }
    trace_call("read_key", {code});
    return code;
}

}  // namespace pelzak
