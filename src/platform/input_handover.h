// The platform's side of the input: the events that the host has handed over, given to the
// program's polls in the order the player made them, so that no click is lost. A button state
// stays until the program has tested it with every button test of its round: a button that
// changes again before then waits, so a press and a release that come together are seen down by
// the program's button tests and up by later ones. The program has gone round when it repeats a
// button test or makes a poll of another kind after one. The pointer and the buttons share one
// lane, so a move made after a held change waits with it; keys, Ctrl-Break and the close are
// never held back.
#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <deque>

#include "platform/host.h"

namespace pelzak {

class InputHandover {
  public:
    // An event from the host, after every event added before it.
    void add(const InputEvent& event) { waiting_.push_back(event); }
    // The next event that the program may take now; false when none may.
    bool next(InputEvent& event);

    // Called before a poll takes its input: a button test of this mask, or any other poll (of
    // the keyboard, the pointer's x) or a wait.
    void before_button_poll(std::uint8_t mask);
    void before_other_poll();
    // The program has tested the button state against this mask.
    void buttons_read(std::uint8_t mask) { tested_.set(mask); }
    // The program waits without testing the buttons (a wait for a key, a round without a
    // button test): nothing is held back for a test that will not come.
    void stop_holding() { changed_ = 0; }
    // An event waits that next() would not give now.
    bool holding() const { return !waiting_.empty() && !ready(); }
    bool empty() const { return waiting_.empty(); }

  private:
    bool ready() const;
    // Where the next event that may go now stands in waiting_; waiting_.size() when none.
    std::size_t next_index() const;

    std::deque<InputEvent> waiting_;
    std::uint8_t handed_buttons_ = 0;  // the mask as the program has it
    std::uint8_t changed_ = 0;         // bits changed since the program went round its tests
    std::bitset<256> tested_;          // the masks tested against the state as it is
};

}  // namespace pelzak
