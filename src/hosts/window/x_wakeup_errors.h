// SDL ends a waiting window's wait by sending the window an event over a second X connection.
// When the program closes the window just as such an event is on its way, the X server answers
// it with BadWindow, and Xlib's default handler would end the program with status 1 at the
// very end of a normal run. That answer is harmless; every other X error goes on as before.
#pragma once

namespace pelzak::sdl {

// Installs the handler once, before SDL opens its X connections (SDL keeps the handler it
// finds and puts it back as it closes them).
void ignore_late_wakeup_errors();

}  // namespace pelzak::sdl
