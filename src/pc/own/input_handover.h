// The platform's side of the input: the events that the host enters as it finds them, handed to
// the program's polls in the order the player made them once the program has taken its input
// (a poll, a wait), so that no click is lost. A button state
// stays until the program has gone once round its polls since it was handed over: until it
// repeats a button test or a poll of another kind that it has made since then, or makes another
// poll after it has tested the state with every button test that it made since that poll's last
// time. A button that changes again before then waits, so a press and a release that come
// together are seen down by every button test of the round, also by those that come before the
// poll that took them, and up by later ones. A button change made after a move waits until the
// program has read where the pointer went, so that a click is never seen where the pointer was
// before. The pointer and the buttons share one lane, so a move made after a held change waits
// with it; keys, Ctrl-Break and the close are never held back.
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <deque>

#include "host_kit/host.h"

namespace pelzak {

class InputHandover final : public InputSink {
  public:
    // An event from the host as it comes, after every event entered before it; the program sees
    // nothing of it before it takes its input.
    void enter(const InputEvent& event) override { waiting_.push_back(event); }
    // The program takes its input: what has entered so far is its own, for next() to give.
    void take() { taken_ = waiting_.size(); }
    // An event entered and taken at once.
    void add(const InputEvent& event) {
        enter(event);
        take();
    }
    // The next event that the program may take now; false when none may. Most polls find none
    // taken, and learn it here without a call.
    bool next(InputEvent& event) { return taken_ != 0 && next_taken(event); }

    // Called before a poll takes its input: a button test of this mask, or another poll (of the
    // keyboard, the pointer's x: machine_core.h's poll_* numbers, below 16) or a wait.
    void before_button_poll(std::uint8_t mask);
    void before_other_poll(int poll = wait_poll);
    static constexpr int wait_poll = 0;
    // The program has tested the button state against this mask.
    void buttons_read(std::uint8_t mask);
    // The program has read the pointer's position as it is.
    void pointer_read() { moved_unread_ = false; }
    // Without a mouse driver the program sees neither moves nor buttons: no click waits for a
    // read of the pointer.
    void set_driver_installed(bool installed) {
        driver_installed_ = installed;
        moved_unread_ = moved_unread_ && installed;
    }
    // The program waits without testing the buttons (a wait for a key, a round without a
    // button test): nothing is held back for a test that will not come.
    void stop_holding() {
        changed_ = 0;
        moved_unread_ = false;
    }
    // An event taken waits that next() would not give now.
    bool holding() const { return taken_ != 0 && !ready(); }
    // No event taken waits; one that has entered since the program took its input may.
    bool empty() const { return taken_ == 0; }

  private:
    bool next_taken(InputEvent& event);
    bool ready() const;
    // Where the next event that may go now stands in waiting_; taken_ when none.
    std::size_t next_index() const;

    std::deque<InputEvent> waiting_;
    std::size_t taken_ = 0;            // the first events of waiting_, which the program has taken
    std::uint8_t handed_buttons_ = 0;  // the mask as the program has it
    std::uint8_t changed_ = 0;         // bits changed since the program went round its tests
    std::bitset<256> tested_;          // the masks tested against the state as it is
    std::bitset<16> polled_;           // the other polls made since the state changed
    // For each other poll, the masks tested since it was last made: its round's button tests.
    std::array<std::bitset<256>, 16> round_tests_;
    int taking_poll_ = -1;       // the other poll that takes input now; -1: a button test
    bool moved_unread_ = false;  // a move has been handed over that the program has not read
    bool driver_installed_ = true;
};

}  // namespace pelzak
