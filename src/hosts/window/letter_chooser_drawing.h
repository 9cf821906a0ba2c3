// The letter chooser as the window shows it: drawn over a copy of the game's picture, never into
// the game's own screen, so that everything that reads the screen (the replays, the simulator's
// pictures) sees the game alone.
#pragma once

#include <cstdint>
#include <memory>

#include "host_kit/host.h"
#include "host_kit/letter_chooser.h"
#include "host_kit/pad_rule.h"
#include "host_kit/pixel_rect.h"

namespace pelzak::sdl {

// Where the chooser stands on the 640 × 480 picture: below the name entry's box, over the board.
PixelRect letter_chooser_box();

// Draws the chooser, its cursor's cell marked, into screen's pixels.
void draw_letter_chooser(const LetterChooser& chooser, Screen& screen);

class ChooserOverlay {
  public:
    // The picture to show for the game's screen: the screen itself, or while the chooser is open
    // a copy with the chooser drawn over it (same generation and changes as the game's).
    const Screen& frame(const Screen& game, const PadRule& rule);
    // The chooser shows something else than the last frame did: the next frame is drawn whole.
    bool stale(const PadRule& rule) const { return rule.chooser_version() != shown_version_; }

  private:
    std::unique_ptr<Screen> copy_;
    std::uint64_t shown_version_ = 0;
};

}  // namespace pelzak::sdl
