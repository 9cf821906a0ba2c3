// The program's interface to the mouse driver (the driver itself is emulated by the platform).
#pragma once

#include <cstdint>

namespace pelzak {

struct InputEvent;

inline constexpr std::uint8_t left_button = 1;
inline constexpr std::uint8_t right_button = 2;

// Resets the driver (pointer hidden) and registers the software reset as an end-of-program
// action.
void mouse_start_up();

void mouse_reset();
void mouse_show();
void mouse_hide();
std::uint16_t mouse_x();
std::uint16_t mouse_y();
// True exactly when the low 8 bits of the button state equal mask.
bool mouse_buttons_are(std::uint8_t mask);
void mouse_soft_reset();

// Offered by the module, never called by the program. Positions are 1-based.
void mouse_set_position(std::uint16_t x, std::uint16_t y);
void mouse_set_x_range(std::uint16_t min, std::uint16_t max);
void mouse_set_y_range(std::uint16_t min, std::uint16_t max);

// The visibility counter: 0 while the pointer is drawn, below 0 after more hides than shows.
int pointer_counter();

}  // namespace pelzak
