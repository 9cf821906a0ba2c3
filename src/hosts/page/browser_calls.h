// The page's JavaScript that the web host calls (web/pelzak-library.js).
#pragma once

#include <cstdint>

extern "C" {

// Gives the browser control for up to ms milliseconds; wake_on_input: a key or the mouse ends
// the rest early.
void pelzak_web_sleep(int ms, int wake_on_input);
// Ends a rest that waits for input.
void pelzak_web_wake();

// Copies the rectangle (x, y, w, h) of the 640 × 480 RGBA picture to the canvas.
void pelzak_web_present(const std::uint8_t* rgba, int x, int y, int w, int h);

// The speaker: a square wave of 1193181 / divisor Hz while on.
void pelzak_web_speaker(int on, int divisor);

// The persistent store, one item per name, bytes 0 to 255 each. The size is -1 where there is no
// such item (or no store); write returns 0 when stored, 1 when the store is full, 2 when it
// cannot be written at all.
int pelzak_web_store_size(const char* name);
void pelzak_web_store_read(const char* name, char* bytes, int size);
int pelzak_web_store_write(const char* name, const char* bytes, int size);

// Switches the page between full screen and its window (from a key event's handler).
void pelzak_web_fullscreen();

// The page's own sound or screenshot key (platform/window_keys.h's WindowKeyAction, as a
// number), from a key event's handler.
void pelzak_web_host_key(int action);
// The screenshot key: the 640 × 480 RGBA picture, without the pointer, for the page to offer as
// a PNG download.
void pelzak_web_screenshot(const std::uint8_t* rgba);

// What a close would keep has been kept (the page asked for it: pelzak_page_keep).
void pelzak_web_kept();

// The replay the page was opened to play (a link's, or a file's): its size, -1 for none; and
// its bytes.
int pelzak_web_replay_size();
void pelzak_web_replay_read(char* bytes, int size);
// The replay cannot be played: why, in a line.
void pelzak_web_replay_refused(const char* message);

// The program has ended: the page shows the text screen (UTF-8) and the exit status.
void pelzak_web_end(const char* text, int status);
}
