/*
 * Chains an Xlib error handler that swallows one error and forwards the rest.
 */
#include "hosts/window/x_wakeup_errors.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace pelzak::sdl {

namespace {

XErrorHandler handler_before = nullptr;

int on_x_error(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
    return handler_before != nullptr ? handler_before(display, error) : 0;
}

}  // namespace

void ignore_late_wakeup_errors() {
    // Run twice, this would save on_x_error as its own predecessor, and forwarding would recurse
    // without end.
    static const bool installed = [] {
        handler_before = XSetErrorHandler(&on_x_error);
        return true;
    }();
    (void)installed;
}

}  // namespace pelzak::sdl
