// The system's pointer in the shape of the mouse driver's arrow, at the window's whole factor.
// While it can stand in for the arrow, the window system draws it where the player points, and a
// move of the pointer costs the program no frame at all.
#pragma once

#include <SDL_mouse.h>

#include <cstdint>
#include <vector>

#include "host_kit/pointer_view.h"

namespace pelzak::sdl {

// Whether the system's pointer can take the place of the arrow drawn into the frame: the arrow is
// shown, the driver has it where the player's pointer is (on the picture, not on a border), and
// all of it lies on the surface, since the drawn arrow is cut at the surface's edges and the
// system's would not be.
bool cursor_stands_in(PointerView pointer, bool at_player, bool on_picture);

// The arrow as the pointer's picture: ARGB pixels row by row, each surface pixel a square of
// scale × scale, cut after the last column and row the arrow colours. A window system that
// draws its pointer in software (Xvfb, a remote display) saves, draws and restores the pointer's
// whole box at every move, and the five clear columns right of the arrow would be paid for too.
struct ArrowImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};
ArrowImage arrow_image(int scale);

class ArrowCursor {
  public:
    ArrowCursor() = default;
    ~ArrowCursor() { free(); }
    ArrowCursor(const ArrowCursor&) = delete;
    ArrowCursor& operator=(const ArrowCursor&) = delete;

    // The arrow with every surface pixel a square of scale × scale, made the first time it is
    // needed and again only when the factor changed; false where the window system takes no
    // such pointer.
    bool make(int scale);
    // Whether make gave one for this factor.
    bool made_for(int scale) const { return scale == scale_ && cursor_ != nullptr; }
    // Whether make may give one: false once the window system took none.
    bool usable() const { return scale_ == 0 || cursor_ != nullptr; }
    // The arrow as the window's pointer, or no pointer over the window at all, where that changed.
    void show(bool shown);
    // Gives the cursor back to SDL, before its video part stops.
    void free();

  private:
    SDL_Cursor* cursor_ = nullptr;
    int scale_ = 0;  // the factor last made for, 0 while none was asked for
    bool shown_ = false;
    // The window starts with the system's own pointer, until the first show says what it shows.
    bool decided_ = false;
};

}  // namespace pelzak::sdl
