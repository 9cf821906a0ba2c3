// The replay player's strip as the window shows it: drawn over a copy of the game's picture at
// its foot, never into the game's own screen, so that the screenshot key and everything that
// reads the screen see the game alone. It shows the state (paused, seeking, the rate), the
// clock and the replay's length, and a bar that a click seeks along.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "host_kit/host.h"
#include "host_kit/pixel_rect.h"

namespace pelzak::sdl {

// What the strip shows; two views that are equal draw the same pixels.
struct PlayerView {
    bool shown = false;
    bool paused = false;
    bool seeking = false;
    int rate = 1;  // 0: as fast as the machine goes
    std::int64_t at_s = 0;
    std::int64_t length_s = 0;
    int bar_px = 0;  // how much of the bar is filled
    bool operator==(const PlayerView&) const = default;
};

// The view of the clock at at_us of a replay length_us long.
PlayerView player_view(bool shown, bool paused, bool seeking, int rate, std::int64_t at_us,
                       std::int64_t length_us);

// Where the strip stands on the 640 × 480 picture, and its bar.
PixelRect player_strip_box();
PixelRect player_bar_box();
// Where a click at (x, y) of the picture seeks to, as a share of the replay's length (0 to 1);
// none off the strip's bar.
std::optional<double> player_bar_share(int x, int y);

// "1:05 / 10:00"-style text of the strip, as drawn.
std::string player_text(const PlayerView& view);

void draw_player_strip(const PlayerView& view, Screen& screen);

class PlayerOverlay {
  public:
    // The picture to show for the frame: the frame itself, or while the strip is shown a copy
    // with the strip drawn over it (same generation and changes as the frame's).
    const Screen& frame(const Screen& game, const PlayerView& view);
    // The strip shows something else than the last frame did: the next frame is drawn whole.
    bool stale(const PlayerView& view) const { return !(view == shown_); }

  private:
    std::unique_ptr<Screen> copy_;
    PlayerView shown_;
};

}  // namespace pelzak::sdl
