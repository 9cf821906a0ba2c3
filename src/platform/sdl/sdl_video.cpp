/*
 * Opens a resizable window through SDL's renderer, draws the paletted screen into it at a
 * whole-number scale with the pointer's arrow on top, and tells the host when window input is
 * waiting. The indexed pixels become 32-bit colours in one streaming texture, which later frames
 * reuse until an upload is asked for. Drawing and pointer mapping both take their geometry from
 * fit_screen, so they agree on where the frame lies. Under X11 the host can sleep on the server
 * connection; elsewhere it is told that such waiting is not possible.
 */
#include "platform/sdl/sdl_video.h"

#include <SDL.h>
#include <poll.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/palette.h"
#include "platform/pointer_arrow.h"

namespace pelzak::sdl {

namespace {

// Packs a colour as the native 32-bit word SDL_PIXELFORMAT_ARGB8888 expects, alpha on top: opaque
// red gives 0xFFFF0000.
constexpr std::uint32_t argb(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    return std::uint32_t{a} << 24 | std::uint32_t{r} << 16 | std::uint32_t{g} << 8 | b;
}

}  // namespace

// SDL tries the listed drivers from left to right. With both variables set the result is
// "x11,wayland,kmsdrm"; with neither it is "kmsdrm" alone. A variable that is set but empty counts
// as unset.
std::string display_drivers() {
    std::string drivers;
    auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && *value != '\0';
    };
    if (set("DISPLAY")) drivers += "x11,";
    if (set("WAYLAND_DISPLAY")) drivers += "wayland,";
    return drivers + "kmsdrm";
}

// A failed create() may leave some resources made; dropping the pointer runs the destructor, which
// releases just those.
std::unique_ptr<SdlVideo> SdlVideo::open() {
    std::unique_ptr<SdlVideo> video(new SdlVideo);
    if (!video->create()) return nullptr;
    return video;
}

bool SdlVideo::create() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    subsystem_ = true;

    SDL_Rect usable{0, 0, screen_width, screen_height};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
    // A usable area of 1920 × 1080 leaves 1888 × 1016 after the margins, so a 640 × 480 screen
    // starts at scale 2, as 1280 × 960.
    const int scale = first_window_scale(usable.w, usable.h);
    window_ = SDL_CreateWindow("Pelzak", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               screen_width * scale, screen_height * scale,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_ == nullptr) return false;
    SDL_SetWindowMinimumSize(window_, screen_width, screen_height);

    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (renderer_ == nullptr) return false;
    frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                               screen_width, screen_height);
    arrow_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                               arrow_size, arrow_size);
    if (frame_ == nullptr || arrow_ == nullptr) return false;

    for (std::size_t i = 0; i < colours_.size(); ++i) {
        colours_[i] = argb(palette[i].r, palette[i].g, palette[i].b, 0xFF);
    }
    std::array<std::uint32_t, arrow_size * arrow_size> arrow{};
    for (std::size_t i = 0; i < arrow.size(); ++i) {
        const ArrowPixel p = arrow_pixels()[i];
        arrow[i] = p == ArrowPixel::black   ? argb(0, 0, 0, 0xFF)
                   : p == ArrowPixel::white ? argb(0xFF, 0xFF, 0xFF, 0xFF)
                                            : argb(0, 0, 0, 0);
    }
    SDL_UpdateTexture(arrow_, nullptr, arrow.data(), arrow_size * sizeof(std::uint32_t));
    // Without blending, the arrow's transparent pixels would cover the picture as black.
    SDL_SetTextureBlendMode(arrow_, SDL_BLENDMODE_BLEND);

    SDL_SysWMinfo info;
    // SDL reads the version to learn which layout of the struct the caller was built with, so it
    // must be filled in before the query.
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window_, &info) && info.subsystem == SDL_SYSWM_X11) {
        x_display_ = info.info.x11.display;
        x_fd_ = ConnectionNumber(x_display_);
    }

    // The driver's arrow takes the system pointer's place over the window.
    SDL_ShowCursor(SDL_DISABLE);
    // Typed characters reach the host as SDL_TEXTINPUT events, which SDL sends only while text
    // input is on.
    SDL_StartTextInput();
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0xFF);
    SDL_RenderClear(renderer_);
    SDL_RenderPresent(renderer_);
    return true;
}

// Textures belong to their renderer and the renderer to its window, so they go in the reverse
// order of their making.
SdlVideo::~SdlVideo() {
    if (arrow_ != nullptr) SDL_DestroyTexture(arrow_);
    if (frame_ != nullptr) SDL_DestroyTexture(frame_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

ScreenLayout SdlVideo::layout() const {
    int w = 0;
    int h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) SDL_GetWindowSize(window_, &w, &h);
    return fit_screen(w, h);
}

void SdlVideo::present(const Screen& screen, bool upload, PointerView pointer) {
    if (upload) {
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(frame_, nullptr, &pixels, &pitch) == 0) {
            for (int y = 0; y < screen_height; ++y) {
                // The pitch is in bytes and may exceed the width of a row, so each row's start is
                // computed from it.
                auto* row = reinterpret_cast<std::uint32_t*>(
                    static_cast<std::uint8_t*>(pixels) + static_cast<std::ptrdiff_t>(y) * pitch);
                const std::uint8_t* source =
                    &screen.pixels[static_cast<std::size_t>(y) * screen_width];
                // A locked texture's old contents are not guaranteed, so every pixel is written.
                // The mask keeps the palette index within 0 to 15.
                for (int x = 0; x < screen_width; ++x)
                    row[x] = colours_[source[x] & 0x0F];
            }
            SDL_UnlockTexture(frame_);
        }
    }
    const ScreenLayout l = layout();
    const SDL_Rect frame{l.frame.x, l.frame.y, l.frame.w, l.frame.h};
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0xFF);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, frame_, nullptr, &frame);
    if (pointer.visible) {
        // In surface pixels like everything else, and cut off at the surface's edges.
        const SDL_Rect arrow{frame.x + pointer.x * l.scale, frame.y + pointer.y * l.scale,
                             arrow_size * l.scale, arrow_size * l.scale};
        SDL_RenderSetClipRect(renderer_, &frame);
        SDL_RenderCopy(renderer_, arrow_, nullptr, &arrow);
        SDL_RenderSetClipRect(renderer_, nullptr);
    }
    SDL_RenderPresent(renderer_);
    flush();
}

void SdlVideo::toggle_fullscreen() {
    // The desktop fullscreen flag includes the SDL_WINDOW_FULLSCREEN bit, so this test recognises
    // it as well.
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    flush();
}

void SdlVideo::flush() const {
    // What was asked of the X server reaches it now, not when the host next asks for events.
    if (x_display_ != nullptr) XFlush(x_display_);
}

void SdlVideo::surface_point(int window_x, int window_y, int& x, int& y) const {
    // Window units and drawable pixels differ on high-DPI displays.
    int window_w = 0;
    int window_h = 0;
    SDL_GetWindowSize(window_, &window_w, &window_h);
    int pixels_w = window_w;
    int pixels_h = window_h;
    SDL_GetRendererOutputSize(renderer_, &pixels_w, &pixels_h);
    // Multiplying first keeps the precision: in a window 1280 wide with 2560 pixels, x = 100
    // becomes pixel 200, and at scale 4 surface column 50. The test avoids dividing by a zero
    // size.
    const int px = window_w > 0 ? window_x * pixels_w / window_w : window_x;
    const int py = window_h > 0 ? window_y * pixels_h / window_h : window_y;
    fit_screen(pixels_w, pixels_h).surface_point(px, py, x, y);
}

bool SdlVideo::input_pending() const {
    if (x_display_ == nullptr) return true;
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return true;  // SDL's own, queued already
    if (XEventsQueued(x_display_, QueuedAlready) > 0) return true;  // read by Xlib meanwhile
    pollfd fd{x_fd_, POLLIN, 0};
    // The zero timeout makes this a look without waiting. An error counts as pending too, which
    // costs one extra round of SDL polling rather than a missed event.
    return poll(&fd, 1, 0) != 0;
}

SdlVideo::Wait SdlVideo::wait_for_input(std::int64_t timeout_us) const {
    if (x_display_ == nullptr) return Wait::not_possible;
    // Events Xlib has already read no longer show on the socket, so ppoll could sleep although
    // input is there.
    if (XEventsQueued(x_display_, QueuedAlready) > 0) return Wait::input;
    if (timeout_us <= 0) return Wait::quiet;
    pollfd fd{x_fd_, POLLIN, 0};
    // Splits microseconds into seconds and nanoseconds: 2'000 becomes 0 s and 2'000'000 ns.
    const timespec timeout{static_cast<time_t>(timeout_us / 1'000'000),
                           static_cast<long>(timeout_us % 1'000'000 * 1000)};
    // A signal ends it early too, as the host wants.
    return ppoll(&fd, 1, &timeout, nullptr) == 0 ? Wait::quiet : Wait::input;
}

std::int64_t SdlVideo::refresh_us() const {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    // A rate of 0 means SDL does not know it, and 60 Hz is assumed. The result is whole
    // microseconds: 16'666 at 60 Hz, 6'944 at 144 Hz.
    if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) != 0 || mode.refresh_rate <= 0)
        return 1'000'000 / 60;
    return 1'000'000 / mode.refresh_rate;
}

}  // namespace pelzak::sdl
