// A host's input on its way to the platform: each event goes on as the event pump finds it, in
// the order the player made them, to the sink the run attached (the platform's hand-over, where
// the click rule is). What stays here is the host's own view: the buttons held as the driver's
// mask, the pointer's last place and whether it is over the picture, and what has come since the
// program last took its input.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host_kit/host.h"
#include "host_kit/pointer_view.h"

namespace pelzak {

// The driver's button bits.
inline constexpr std::uint8_t button_bit_left = 1;
inline constexpr std::uint8_t button_bit_right = 2;
inline constexpr std::uint8_t button_bit_middle = 4;

class InputQueue {
  public:
    // Where the events go from now on. Before a run has attached its host no program is there,
    // and what the pump finds goes nowhere.
    void connect(InputSink& sink) { sink_ = &sink; }

    void push(const InputEvent& event);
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
    PointerView pointer_view(const Screen& screen) const {
        return {screen.pointer_visible && pointer_inside_, screen.pointer_x, screen.pointer_y};
    }

    // The program has taken what came (Host::take_input).
    void taken() {
        untaken_ = 0;
        close_untaken_ = false;
    }
    // The events that came since the program last took its input.
    bool empty() const { return untaken_ == 0; }
    std::size_t size() const { return untaken_; }
    // A close came that the program has not taken yet: a wait ends at once.
    bool close_waiting() const { return close_untaken_; }

  private:
    InputSink* sink_ = nullptr;
    std::size_t untaken_ = 0;
    bool close_untaken_ = false;
    std::uint8_t buttons_ = 0;
    bool pointer_known_ = false;
    int pointer_x_ = 0;
    int pointer_y_ = 0;
    bool pointer_inside_ = false;
};

}  // namespace pelzak
