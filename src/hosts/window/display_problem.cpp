/*
 * Asks the environment anew at every call and keeps no answer, so a result follows later changes
 * to the variables.
 */
#include "hosts/window/display_problem.h"

#include <cstdlib>

namespace pelzak::sdl {

namespace {

bool set(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

}  // namespace

bool x_display_named() {
    return set("DISPLAY");
}

bool wayland_display_named() {
    return set("WAYLAND_DISPLAY");
}

}  // namespace pelzak::sdl
