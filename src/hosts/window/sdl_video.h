// The game's window: the 640 × 480 framebuffer in the 16 colours, scaled by a whole factor and
// centred, with the mouse driver's arrow over it: drawn into the picture, or the system's pointer
// in its shape. The picture is drawn straight into the window's own surface, and a frame sends
// the window system only the rectangles that changed.
#pragma once

#include <SDL_surface.h>
#include <SDL_video.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "host_kit/frame_compositor.h"
#include "host_kit/host.h"
#include "hosts/window/arrow_cursor.h"
#include "hosts/window/screen_layout.h"
#include "hosts/window/sharp_filter.h"

namespace pelzak::sdl {

// The window systems to try, in SDL's own order: X11 and Wayland where the environment names a
// server, then the console's own display. Never SDL's invisible offscreen one, which it would
// otherwise settle for.
std::string display_drivers();

using PointerView = pelzak::PointerView;

// How a frame shows the driver's arrow: drawn into the picture (drawn), or by the system's pointer
// in the arrow's shape, where the player points (drawn then hidden). A hidden view is all zeros.
struct ArrowShown {
    PointerView drawn;
    bool system_pointer = false;
    bool operator==(const ArrowShown&) const = default;
};

inline ArrowShown arrow_shown(PointerView pointer, bool system_pointer) {
    return {system_pointer || !pointer.visible ? PointerView{} : pointer, system_pointer};
}

// Where the window is and how big, in the window system's units, and whether it fills the
// screen. The size and position are the window's own, kept while it is in full screen.
struct WindowPlacement {
    int width = 0;  // 0: the largest whole factor of 640 × 480 that fits the desktop
    int height = 0;
    std::optional<int> x;  // unset: centred
    std::optional<int> y;
    bool fullscreen = false;
    ScaleMode scale_mode = ScaleMode::whole;  // how the picture fills the window
};

class SdlVideo {
  public:
    // Opens the window, which shows nothing until the first present; nullptr when no display
    // can be opened.
    static std::unique_ptr<SdlVideo> open(const WindowPlacement& start);
    ~SdlVideo();
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;

    // Shows the screen with the pointer: only what changed since the last frame, or all of the
    // window (the borders too) when whole is true or the window's surface is new. The system's
    // pointer stands in for the arrow where system_pointer asks for it and the window system has
    // the arrow's shape (arrow_cursor_usable). Returns how the arrow is shown now.
    ArrowShown present(const Screen& screen, PointerView pointer, bool system_pointer, bool whole);
    bool arrow_cursor_usable() const { return cursor_.usable(); }
    void toggle_fullscreen();
    void set_title(const char* utf8);
    void raise();
    // Whether the window system's focus changes reach the program only when SDL is asked for
    // its events again, some time after they came (SDL's X11 driver).
    bool focus_changes_need_pumps() const { return x_display_ != nullptr; }
    // Called on every window event: keeps the window's own size and position.
    void window_changed();
    WindowPlacement placement();
    // The surface pixel under a point of the window, given in the window system's units; false
    // where the point is off the picture (on a border) and was clamped to its edge.
    bool surface_point(int window_x, int window_y, int& x, int& y) const;
    // One refresh of the window's display, in microseconds (60 Hz where it cannot be told).
    std::int64_t refresh_us() const;

  private:
    SdlVideo() = default;
    bool create(const WindowPlacement& start);
    void flush() const;
    // Draws the areas of the screen with the arrow drawn as pointer has it, and sends them.
    void send(const Screen& screen, PointerView pointer, const ChangedRects& areas, bool whole);
    // Filters the drawn picture's changed areas into the window's frame and sends them (a
    // filtered layout).
    void send_filtered(const ChangedRects& areas, bool whole);
    // Sends the changed rectangles of the window's surface; whole: the borders around the frame
    // made black and the whole window sent instead.
    void send_rects(const SDL_Rect* rects, int count, bool whole);
    // The surface that the picture is drawn into, made again when the window's changed.
    bool take_surface(bool& whole);
    // Sends the rectangles of the window's surface to the X server in the requests themselves,
    // without waiting for its answer; false where that cannot be done, or costs more than
    // SDL's way.
    bool put_to_x(const SDL_Rect* rects, int count);
    // Makes the GC for put_to_x once, on its first use: its question to the X server (the
    // window's depth) need not hold the first frame back.
    bool x_gc_made();
    // Where X shows the client area on the root window; false where it cannot be told.
    bool client_position(int& x, int& y) const;
    // Moves the window until the window manager shows its client area at this place.
    void put_client_at(int want_x, int want_y);

    bool subsystem_ = false;
    // The X server's connection (a Display*) and the window's id, where the window is on X11;
    // Xlib's header stays in the source, away from every file that includes this one.
    void* x_display_ = nullptr;
    unsigned long x_window_ = 0;
    void* x_gc_ = nullptr;  // a GC for the window, or null where frames always go SDL's way
    bool x_gc_tried_ = false;
    int x_depth_ = 0;  // the window's depth
    SDL_Window* window_ = nullptr;
    WindowPlacement windowed_;        // the last size and position out of full screen
    SDL_Surface* surface_ = nullptr;  // the window's, owned by SDL
    int surface_w_ = 0;
    int surface_h_ = 0;
    ScreenLayout layout_;  // where the last whole frame put the surface
    std::uint32_t surface_format_ = 0;
    // Where the window's pixels are not 32 bits or the frame does not fit: the picture is drawn
    // here at the window's scale and copied over. A filtered layout draws it here at 640 × 480,
    // in the window's format, and filters it into the window.
    SDL_Surface* shadow_ = nullptr;
    SharpFilter filter_;  // for a filtered layout
    std::optional<FrameCompositor> compositor_;
    ArrowCursor cursor_;  // made for the layout's factor
    ScaleMode scale_mode_ = ScaleMode::whole;
};

}  // namespace pelzak::sdl
