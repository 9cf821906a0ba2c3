/*
 * Starts and stops SDL's parts under one mutex held for the whole call, so a second caller waits.
 */
#include "hosts/window/sdl_subsystems.h"

#include <mutex>

namespace pelzak::sdl {

namespace {
std::mutex parts;
}

int start_sdl_part(Uint32 flags) {
    const std::lock_guard lock(parts);
    return SDL_InitSubSystem(flags);
}

void stop_sdl_part(Uint32 flags) {
    const std::lock_guard lock(parts);
    SDL_QuitSubSystem(flags);
}

}  // namespace pelzak::sdl
