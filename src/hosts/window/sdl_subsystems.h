// SDL's parts are started and stopped by counting, and the counting is not safe between
// threads, while the sound device opens on a thread of its own beside the window's start. Every
// start and stop of an SDL part goes through these, one at a time.
#pragma once

#include <SDL.h>

namespace pelzak::sdl {

// SDL_InitSubSystem and SDL_QuitSubSystem, never at the same time as another of them.
int start_sdl_part(Uint32 flags);
void stop_sdl_part(Uint32 flags);

}  // namespace pelzak::sdl
