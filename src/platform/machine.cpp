/*
 * Moves input from the host into the emulated PC's state and tells the host when the program is
 * idle. poll_host judges idleness, lets the host gather events, then calls drain_input, which
 * passes them through the hand-over to the keyboard, mouse or close request. All of it works on
 * the one shared Machine.
 */
#include "platform/machine.h"

#include "platform/poll_site.h"
#include "platform/repeated_drawing.h"

#include <algorithm>

namespace pelzak {

Machine the_machine;

void reset_machine(Host& h) {
    the_machine = Machine{};
    the_machine.host = &h;
    // The host keeps this screen's address, so it is attached after the reset.
    h.attach(the_machine.screen);
}

void enqueue_key(std::uint8_t code, std::uint8_t scan) {
    KeyboardState& k = machine().keyboard;
    if (k.count == static_cast<int>(k.queue.size())) return;  // the PC beeps and drops it
    // The ring wraps: with 15 slots, head 13 and count 4, the key goes into slot 17 % 15 = 2.
    k.queue[(k.head + k.count) % k.queue.size()] = KeyEntry{code, scan};
    ++k.count;
}

void update_pointer() {
    Machine& m = machine();
    m.screen.pointer_visible = m.mouse.installed && m.mouse.counter == 0 && m.screen.graphics_on;
    m.screen.pointer_x = m.mouse.x;
    m.screen.pointer_y = m.mouse.y;
}

bool drain_input() {
    Machine& m = machine();
    InputEvent e;
    // The host is emptied first, so the hand-over can look past a held button change to a later
    // key.
    while (m.host->take_event(e))
        m.input.add(e);
    bool any = false;
    while (m.input.next(e)) {
        any = true;
        switch (e.kind) {
            case InputEvent::Kind::key:
                enqueue_key(e.code, e.scan);
                break;
            case InputEvent::Kind::ctrl_break:
                m.keyboard.break_noted = true;
                break;
            case InputEvent::Kind::pointer:
                if (m.mouse.installed) {
                    m.mouse.x = std::clamp(e.x, m.mouse.min_x, m.mouse.max_x);
                    m.mouse.y = std::clamp(e.y, m.mouse.min_y, m.mouse.max_y);
                    update_pointer();
                }
                break;
            case InputEvent::Kind::buttons:
                if (m.mouse.installed) m.mouse.buttons = e.buttons;
                break;
            case InputEvent::Kind::close:
                request_close();
        }
    }
    return any;
}

void poll_host(int which, bool take_input) {
    Machine& m = machine();
    std::vector<int>& round = m.polls_since_work;
    if (m.busy) round.clear();
    m.busy = false;
    // Polls 1, 2, 1 with nothing between them make the third idle; a busy call before it would
    // have emptied the round.
    bool idle = std::find(round.begin(), round.end(), which) != round.end();
    if (!idle) round.push_back(which);
    if (idle && !m.input.empty()) {
        // Input waits to be handed over: the program has something to see. Input held back for
        // a poll that a whole round went by without goes now.
        if (m.input.holding()) m.input.stop_holding();
        idle = false;
    }
    set_poll_site(which);
    end_drawing_pass();
    m.host->poll(idle);
    if (!take_input) return;
    if (which >= poll_mouse_buttons(0)) {
        // Needed before drain_input, since it may free a held change for this very poll. 0x103
        // gives back mask 3.
        m.input.before_button_poll(static_cast<std::uint8_t>(which - poll_mouse_buttons(0)));
    } else {
        m.input.before_other_poll();
    }
    if (drain_input()) round.clear();  // the program gets a whole round to see the input
}

}  // namespace pelzak
