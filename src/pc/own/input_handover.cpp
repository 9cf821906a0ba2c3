#include "pc/own/input_handover.h"

namespace pelzak {

namespace {

bool pointer_lane(const InputEvent& e) {
    return e.kind == InputEvent::Kind::pointer || e.kind == InputEvent::Kind::buttons;
}

}  // namespace

std::size_t InputHandover::next_index() const {
    if (taken_ == 0) return 0;
    const InputEvent& first = waiting_.front();
    const bool held = first.kind == InputEvent::Kind::buttons &&
                      (moved_unread_ || ((first.buttons ^ handed_buttons_) & changed_) != 0);
    if (!held) return 0;
    // The pointer's lane waits behind the held change; keys and the like pass it.
    for (std::size_t i = 1; i < taken_; ++i) {
        if (!pointer_lane(waiting_[i])) return i;
    }
    return taken_;
}

void InputHandover::before_button_poll(std::uint8_t mask) {
    if (tested_.test(mask)) changed_ = 0;
    taking_poll_ = -1;
}

// A change handed over at the last button test of a round has still to be seen by the tests
// that come before it in the next one.
void InputHandover::before_other_poll(int poll) {
    const auto bit = static_cast<std::size_t>(poll) % polled_.size();
    // The round's tests are looked at only where the poll itself does not end the round.
    if (polled_.test(bit) || (tested_.any() && (round_tests_[bit] & ~tested_).none())) changed_ = 0;
    round_tests_[bit].reset();
    polled_.set(bit);
    taking_poll_ = static_cast<int>(bit);
}

void InputHandover::buttons_read(std::uint8_t mask) {
    tested_.set(mask);
    for (auto& tests : round_tests_)
        tests.set(mask);
}

bool InputHandover::ready() const {
    return next_index() < taken_;
}

bool InputHandover::next_taken(InputEvent& event) {
    const std::size_t i = next_index();
    if (i == taken_) return false;
    event = waiting_[i];
    waiting_.erase(waiting_.begin() + static_cast<std::ptrdiff_t>(i));
    --taken_;
    if (event.kind == InputEvent::Kind::pointer) moved_unread_ = driver_installed_;
    if (event.kind == InputEvent::Kind::buttons) {
        changed_ |= static_cast<std::uint8_t>(event.buttons ^ handed_buttons_);
        handed_buttons_ = event.buttons;
        tested_.reset();
        polled_.reset();
        if (taking_poll_ >= 0) polled_.set(static_cast<std::size_t>(taking_poll_));
    }
    return true;
}

}  // namespace pelzak
