// The game's window: the 640 × 480 framebuffer in the 16 colours, scaled by a whole factor and
// centred, with the mouse driver's arrow drawn over it.
#pragma once

#include <SDL_render.h>
#include <SDL_syswm.h>
#include <SDL_video.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/host.h"
#include "platform/sdl/screen_layout.h"

namespace pelzak::sdl {

// The window systems to try, in SDL's own order: X11 and Wayland where the environment names a
// server, then the console's own display. Never SDL's invisible offscreen one, which it would
// otherwise settle for.
std::string display_drivers();

struct PointerView {
    bool visible = false;
    int x = 0;  // on the 640 × 480 surface
    int y = 0;
};

class SdlVideo {
  public:
    // Opens the window, black; nullptr when no display can be opened.
    static std::unique_ptr<SdlVideo> open();
    ~SdlVideo();
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;

    // Shows the framebuffer, taking its pixels again only when upload is true.
    void present(const Screen& screen, bool upload, PointerView pointer);
    void toggle_fullscreen();
    // The surface pixel under a point of the window, given in the window system's units.
    void surface_point(int window_x, int window_y, int& x, int& y) const;
    // Microseconds between two refreshes of the window's display.
    std::int64_t refresh_us() const;

    // Whether the window system may have input for SDL: asking SDL for its events costs several
    // system calls, this at most one. Always true where the window system cannot be asked.
    bool input_pending() const;
    enum class Wait : std::uint8_t { not_possible, quiet, input };
    // Sleeps for up to timeout_us, or less when input comes. not_possible where the window
    // system cannot be waited on: the caller sleeps itself. quiet: nothing came.
    Wait wait_for_input(std::int64_t timeout_us) const;

  private:
    SdlVideo() = default;
    bool create();
    ScreenLayout layout() const;
    void flush() const;

    bool subsystem_ = false;
    // The X server's connection, where the window is on X11.
    Display* x_display_ = nullptr;
    int x_fd_ = -1;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* frame_ = nullptr;
    SDL_Texture* arrow_ = nullptr;
    std::array<std::uint32_t, 16> colours_{};  // the palette as the texture's pixels
};

}  // namespace pelzak::sdl
