// Which poll the program is making at the moment. A program that only waits for input goes round
// the same few polls again and again (the menu reads the pointer, the buttons and the keyboard);
// input that comes then is tied to the poll that took it, so that a replay hands it over at the
// same one.
#pragma once

namespace pelzak {

// read_key's own wait for a key; the other polls are numbered by machine_core.h's poll_* values.
inline constexpr int poll_site_read_key = 0;

void set_poll_site(int site);
int poll_site();

}  // namespace pelzak
