/*
 * Turns the playback's state into a strip of text and a bar at the foot of the picture.
 * player_view reduces the times to whole seconds and bar pixels, so that views differ only where
 * the drawing may. PlayerOverlay::frame remembers the view for stale and draws it over a copy of
 * the game's screen. Hit testing uses the same layout constants as the drawing, so moving the bar
 * moves its click area too.
 */
#include "hosts/window/player_overlay.h"

#include <algorithm>
#include <string>

#include "pc/font_8x8.h"

namespace pelzak::sdl {

namespace {

// Two lines: the player's keys, then the state, the clock and the bar.
constexpr int strip_h = 32;
constexpr int strip_y = screen_height - strip_h;
constexpr int text_x = 8;
constexpr int keys_y = strip_y + 5;
constexpr int text_y = strip_y + 19;
constexpr int bar_x = 224;
// On a picture 640 pixels wide this is 640 - 224 - 8 = 408, of which 406 lie inside the bar's
// border.
constexpr int bar_w = screen_width - bar_x - 8;
constexpr int bar_y = strip_y + 19;
constexpr int bar_h = 8;

constexpr std::uint8_t background = 0;  // black
constexpr std::uint8_t edge = 8;        // dark grey
constexpr std::uint8_t ink = 15;        // white
constexpr std::uint8_t filled = 14;     // yellow
constexpr std::uint8_t empty = 7;       // light grey
constexpr std::uint8_t hint = 7;

constexpr const char* keys_line =
    "Space pause  1 2 4 8 0 speed  . step  <- -> 10 s  Dn Up 1 min  Home End  Esc";

void fill(Screen& s, int x, int y, int w, int h, std::uint8_t colour) {
    for (int row = y; row < y + h; ++row)
        std::fill_n(s.pixels.begin() + static_cast<std::ptrdiff_t>(row) * screen_width + x, w,
                    colour);
}

void text(Screen& s, int x, int y, const std::string& line, std::uint8_t colour) {
    for (const char c : line) {
        const Glyph& g = font_8x8[static_cast<std::uint8_t>(c)];
        for (int row = 0; row < 8; ++row)
            for (int column = 0; column < 8; ++column)
                if ((g[static_cast<std::size_t>(row)] >> (7 - column) & 1) != 0)
                    s.pixels[static_cast<std::size_t>(y + row) * screen_width + x + column] =
                        colour;
        x += 8;
    }
}

// Minutes are not split into hours: 65 s gives 1:05 and 3600 s gives 60:00. s must not be
// negative.
std::string clock_text(std::int64_t s) {
    std::string seconds = std::to_string(s % 60);
    if (seconds.size() < 2) seconds.insert(0, "0");
    return std::to_string(s / 60) + ":" + seconds;
}

}  // namespace

PlayerView player_view(bool shown, bool paused, bool seeking, int rate, std::int64_t at_us,
                       std::int64_t length_us) {
    PlayerView v;
    v.shown = shown;
    v.paused = paused;
    v.seeking = seeking;
    v.rate = rate;
    // Held within the replay, so the filled part cannot run past the bar's end.
    const std::int64_t at =
        std::clamp<std::int64_t>(at_us, 0, std::max<std::int64_t>(length_us, 0));
    v.at_s = at / 1'000'000;
    // The length is rounded up and the position down: a replay of 9.5 s reads 0:10, while its
    // clock stops at 0:09.
    v.length_s = (length_us + 999'999) / 1'000'000;
    // Multiplied before dividing, since whole-number at / length_us would be 0 until the very end.
    // Half way through gives 203 of the 406 pixels.
    v.bar_px = length_us > 0 ? static_cast<int>(at * (bar_w - 2) / length_us) : 0;
    return v;
}

PixelRect player_strip_box() {
    return {0, strip_y, screen_width, strip_h};
}

PixelRect player_bar_box() {
    return {bar_x, bar_y, bar_w, bar_h};
}

std::optional<double> player_bar_share(int x, int y) {
    // The whole height of the strip counts: a bar 8 pixels high is a small target.
    if (y < strip_y || y >= screen_height || x < bar_x || x >= bar_x + bar_w) return std::nullopt;
    // Divided by bar_w - 1 so that the last pixel gives exactly 1: x = 224 gives 0, and x = 631
    // gives 407 / 407.
    return static_cast<double>(x - bar_x) / (bar_w - 1);
}

std::string player_text(const PlayerView& view) {
    // Seeking outranks paused. Each sign takes two characters, so the text after it does not
    // shift.
    const std::string state = view.seeking ? ">>" : view.paused ? "||" : "> ";
    const std::string rate = view.rate == 0 ? "max" : std::to_string(view.rate) + "x";
    return state + " " + rate + "  " + clock_text(view.at_s) + " / " + clock_text(view.length_s);
}

void draw_player_strip(const PlayerView& view, Screen& screen) {
    fill(screen, 0, strip_y, screen_width, strip_h, edge);
    // Starting one row lower leaves the edge colour as a line along the top.
    fill(screen, 0, strip_y + 1, screen_width, strip_h - 1, background);
    text(screen, text_x, keys_y, keys_line, hint);
    text(screen, text_x, text_y, player_text(view), ink);
    fill(screen, bar_x, bar_y, bar_w, bar_h, empty);
    fill(screen, bar_x + 1, bar_y + 1, bar_w - 2, bar_h - 2, background);
    fill(screen, bar_x + 1, bar_y + 1, view.bar_px, bar_h - 2, filled);
}

const Screen& PlayerOverlay::frame(const Screen& game, const PlayerView& view) {
    shown_ = view;
    if (!view.shown || !game.graphics_on) return game;
    if (!copy_) copy_ = std::make_unique<Screen>();
    *copy_ = game;
    draw_player_strip(view, *copy_);
    return *copy_;
}

}  // namespace pelzak::sdl
