#include "pc/keyboard.h"

#include <array>

#include "pc/own/machine_core.h"
#include "pc/own/module_side.h"
#include "pc/own/poll_site.h"
#include "pc/own/repeated_drawing.h"
#include "pc/own/trace.h"
#include "pc/process.h"

namespace pelzak {

namespace {

constexpr int key_queue_size = 15;

struct KeyEntry {
    std::uint8_t code = 0;
    std::uint8_t scan = 0;
};

struct KeyboardState {
    std::array<KeyEntry, key_queue_size> queue{};  // the BIOS type-ahead buffer
    int head = 0;
    int count = 0;
    int pending_scan = -1;  // the scan code that read_key returns after an extended key's 0
    bool break_noted = false;
};

KeyboardState keyboard;

void enqueue_key(std::uint8_t code, std::uint8_t scan) {
    KeyboardState& k = keyboard;
    if (k.count == key_queue_size) return;  // the PC beeps and drops it
    k.queue[(k.head + k.count) % key_queue_size] = KeyEntry{code, scan};
    ++k.count;
}

// The keys and Ctrl-Breaks that the host's input brings.
void keyboard_input(const InputEvent& event) {
    if (event.kind == InputEvent::Kind::key) enqueue_key(event.code, event.scan);
    if (event.kind == InputEvent::Kind::ctrl_break) keyboard.break_noted = true;
}

}  // namespace

void reset_keyboard() {
    keyboard = KeyboardState{};
    core().receivers.keys = keyboard_input;
}

bool key_pressed() {
    poll_host(poll_key_pressed);
    const KeyboardState& k = keyboard;
    return k.break_noted || k.pending_scan >= 0 || k.count > 0;
}

std::uint8_t read_key() {
    MachineCore& m = core();
    KeyboardState& k = keyboard;
    drain_input();
    std::uint8_t code = 0;
    for (;;) {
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
            k.head = (k.head + 1) % key_queue_size;
            --k.count;
            code = entry.code;
            if (code == 0) k.pending_scan = entry.scan;
            break;
        }
        // Waiting for a key is waiting for input and nothing else; no button poll comes, so
        // input held back for one goes first.
        m.input.stop_holding();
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
