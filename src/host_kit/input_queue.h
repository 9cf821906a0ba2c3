// A host's input on its way to the platform: the events in the order the player made them, the
// buttons held as the driver's mask, the pointer's last place and whether it is over the
// picture. Every host keeps one, pushes what its event pump finds and hands it over from
// take_event; the program's side of the hand-over (the click rule) is the platform's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

#include "host_kit/host.h"
#include "host_kit/pointer_view.h"

namespace pelzak {

// The driver's button bits.
inline constexpr std::uint8_t button_bit_left = 1;
inline constexpr std::uint8_t button_bit_right = 2;
inline constexpr std::uint8_t button_bit_middle = 4;

class InputQueue {
  public:
    void push(const InputEvent& event) { events_.push_back(event); }
    void push_key(std::uint8_t code, std::uint8_t scan);
    void push_ctrl_break();
    void push_close();
    // The pointer at (x, y) on the 640 × 480 surface; a move to where it already is adds nothing.
    void move_pointer(int x, int y);
    // One button (a driver bit) pressed or released; a change of the mask adds an event.
    void set_button(std::uint8_t bit, bool down);
    // The whole mask at once, as the browser reports it.
    void set_buttons(std::uint8_t mask);
    std::uint8_t buttons() const { return buttons_; }

    // The arrow is drawn only while the player's pointer is over the picture.
    void set_pointer_inside(bool inside) { pointer_inside_ = inside; }
    bool pointer_inside() const { return pointer_inside_; }
    // What the host shows of the driver's arrow.
    PointerView pointer_view(const Screen& screen) const;

    // The oldest event not yet taken; false when there is none.
    bool take(InputEvent& event);
    bool empty() const { return events_.empty(); }
    std::size_t size() const { return events_.size(); }
    // A close waits to be taken: a wait ends at once.
    bool close_waiting() const;

  private:
    std::deque<InputEvent> events_;
    std::uint8_t buttons_ = 0;
    bool pointer_known_ = false;
    int pointer_x_ = 0;
    int pointer_y_ = 0;
    bool pointer_inside_ = false;
};

}  // namespace pelzak
