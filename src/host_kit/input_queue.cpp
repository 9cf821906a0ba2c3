/*
 * Every event goes through push, which counts it and hands it on at once. Pointer and button
 * reports are first compared with the last known state, so repeats add no event.
 */
#include "host_kit/input_queue.h"

namespace pelzak {

void InputQueue::push(const InputEvent& event) {
    ++untaken_;
    if (event.kind == InputEvent::Kind::close) close_untaken_ = true;
    // Without a sink the event is counted but goes no further.
    if (sink_ != nullptr) sink_->enter(event);
}

void InputQueue::push_key(std::uint8_t code, std::uint8_t scan) {
    push(key_event(code, scan));
}

void InputQueue::push_ctrl_break() {
    push(ctrl_break_event());
}

void InputQueue::push_close() {
    push(close_event());
}

void InputQueue::move_pointer(int x, int y) {
    // Without pointer_known_, a first move to (0, 0) would match the initial values and be lost.
    if (pointer_known_ && x == pointer_x_ && y == pointer_y_) return;
    pointer_known_ = true;
    pointer_x_ = x;
    pointer_y_ = y;
    push(pointer_event(x, y));
}

void InputQueue::set_button(std::uint8_t bit, bool down) {
    set_buttons(down ? (buttons_ | bit) : (buttons_ & ~bit));
}

void InputQueue::set_buttons(std::uint8_t mask) {
    if (mask == buttons_) return;
    buttons_ = mask;
    push(buttons_event(mask));
}

}  // namespace pelzak
