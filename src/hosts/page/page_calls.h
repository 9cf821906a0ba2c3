// What the page passes to the web host besides the HTML5 events the host takes itself
// (web/pelzak-page.js): taps, swipes and on-screen buttons, typed text, game pads, and another
// tab taking over the game. Each does nothing before the host exists or after the program has
// ended. And what the page asks of the platform: its picture's fit, and what its pads show.
#pragma once

extern "C" {

// A key by its KeyboardEvent.key name ("Enter", "Escape", "ArrowUp" ...), pressed and let go.
void pelzak_page_key(const char* name);
// One character of typed text (a Unicode code point), as the key that types it.
void pelzak_page_character(int code_point);
// A tap at this point of the canvas (CSS pixels from its corner): the pointer goes there, the
// buttons (the driver's mask: left 1, right 2) go down and up again.
void pelzak_page_click(double css_x, double css_y, int buttons);
// Another tab takes over, or the page is closed: the program ends as when its window is
// closed.
void pelzak_page_close();
// The page may be ended without a word soon (it is hidden): what a close would keep is kept at
// the program's next poll, and the program goes on; pelzak_web_kept tells when.
void pelzak_page_keep();
// The program's clock stops (paused: 1) or goes on from where it stopped (0).
void pelzak_page_pause(int paused);

// The replay player (a playback only): the clock's rate (1, 2, 4, 8; 0 as fast as the machine
// goes) and whether it stands still; one hand-over while it stands still; a seek to this time of
// the run's clock (ms), played from the start at full speed and stopped there.
void pelzak_page_player(double rate, int stopped);
void pelzak_page_step();
void pelzak_page_seek(double ms);
// The program's clock (ms; -1 before the host exists), and whether the player stopped it.
double pelzak_page_clock_ms();
int pelzak_page_player_stopped();

// The game pads, as the page reads them through the Gamepad API's standard layout: a button by
// its index there went down (1) or up (0); the left stick's axis 0 (across) or 1 (down) moved
// to a value from -1 to 1; the page has this many pads (told on each frame while it has one,
// and when the last goes).
void pelzak_page_pad_button(int button, int down);
void pelzak_page_pad_axis(int axis, double value);
void pelzak_page_pads(int count);
// What the page shows of the pads: four numbers at the address returned, kept until the next
// call: 1 while the letter chooser is open (else 0), its cursor's row and column, and the time
// of a held direction's next repeat on the program's clock (ms; -1 for none).
const double* pelzak_page_pad_view();
// The letter chooser's rows in UTF-8, one a line.
const char* pelzak_page_chooser_rows();

// The picture's fit in a room of device pixels by the page's rule (platform/picture_fit.h), for
// the page's layout: seven numbers at the address returned, kept until the next call: the exact
// factor, the factor shown, 1 where that is whole (else 0), then x, y, width and height.
const double* pelzak_page_fit(double room_w, double room_h);
}
