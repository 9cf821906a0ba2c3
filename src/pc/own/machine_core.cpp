#include "pc/own/machine_core.h"

#include <algorithm>

#include "pc/own/poll_site.h"
#include "pc/own/repeated_drawing.h"

namespace pelzak {

MachineCore the_core;

void reset_core(Host& h) {
    the_core = MachineCore{};
    the_core.host = &h;
    h.attach(the_core.screen, the_core.input);
}

namespace {

InputReceiver receiver_for(const InputReceivers& to, InputEvent::Kind kind) {
    switch (kind) {
        case InputEvent::Kind::key:
        case InputEvent::Kind::ctrl_break:
            return to.keys;
        case InputEvent::Kind::pointer:
        case InputEvent::Kind::buttons:
            return to.pointer;
        case InputEvent::Kind::close:
            return to.close;
    }
    return nullptr;
}

void route(const InputEvent& e) {
    const InputReceiver receiver = receiver_for(core().receivers, e.kind);
    if (receiver != nullptr) receiver(e);
}

}  // namespace

bool drain_input() {
    MachineCore& c = core();
    c.host->take_input();
    c.input.take();
    InputEvent e;
    bool any = false;
    while (c.input.next(e)) {
        any = true;
        route(e);
    }
    return any;
}

void poll_host(int which, bool take_input) {
    MachineCore& c = core();
    std::vector<int>& round = c.polls_since_work;
    if (c.busy) round.clear();
    c.busy = false;
    bool idle = std::find(round.begin(), round.end(), which) != round.end();
    if (!idle) round.push_back(which);
    if (idle && !c.input.empty()) {
        // Input waits to be handed over: the program has something to see. Input held back for
        // a poll that a whole round went by without goes now.
        if (c.input.holding()) c.input.stop_holding();
        idle = false;
    }
    set_poll_site(which);
    end_drawing_pass();
    c.host->poll(idle);
    if (!take_input) return;
    if (which >= poll_mouse_buttons(0)) {
        c.input.before_button_poll(static_cast<std::uint8_t>(which - poll_mouse_buttons(0)));
    } else {
        c.input.before_other_poll(which);
    }
    if (drain_input()) round.clear();  // the program gets a whole round to see the input
}

}  // namespace pelzak
