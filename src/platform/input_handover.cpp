/*
 * Decides which waiting event the program's poll may receive. next_index only looks, while next
 * removes the event it points at and, for a buttons event, records the bits that flipped. The
 * before_ calls forget those flips once a test is on record, which frees a held change.
 */
#include "platform/input_handover.h"

namespace pelzak {

namespace {

bool pointer_lane(const InputEvent& e) {
    return e.kind == InputEvent::Kind::pointer || e.kind == InputEvent::Kind::buttons;
}

}  // namespace

std::size_t InputHandover::next_index() const {
    if (waiting_.empty()) return 0;
    const InputEvent& first = waiting_.front();
    // After a press (handed 1, changed 1), a release to 0 gives (0 ^ 1) & 1 = 1 and is held; a
    // second button, mask 3, gives 0 and passes.
    const bool held = first.kind == InputEvent::Kind::buttons &&
                      ((first.buttons ^ handed_buttons_) & changed_) != 0;
    if (!held) return 0;
    // The pointer's lane waits behind the held change; keys and the like pass it.
    for (std::size_t i = 1; i < waiting_.size(); ++i) {
        if (!pointer_lane(waiting_[i])) return i;
    }
    return waiting_.size();
}

void InputHandover::before_button_poll(std::uint8_t mask) {
    if (tested_.test(mask)) changed_ = 0;
}

void InputHandover::before_other_poll() {
    if (tested_.any()) changed_ = 0;
}

bool InputHandover::ready() const {
    return next_index() < waiting_.size();
}

bool InputHandover::next(InputEvent& event) {
    const std::size_t i = next_index();
    if (i == waiting_.size()) return false;
    event = waiting_[i];
    waiting_.erase(waiting_.begin() + static_cast<std::ptrdiff_t>(i));
    if (event.kind == InputEvent::Kind::buttons) {
        changed_ |= static_cast<std::uint8_t>(event.buttons ^ handed_buttons_);
        handed_buttons_ = event.buttons;
        tested_.reset();
    }
    return true;
}

}  // namespace pelzak
