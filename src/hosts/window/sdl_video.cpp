#include "hosts/window/sdl_video.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "hosts/window/display_problem.h"
#include "hosts/window/sdl_subsystems.h"
#include "hosts/window/window_start.h"
#include "hosts/window/x_wakeup_errors.h"

namespace pelzak::sdl {

std::string display_drivers() {
    std::string drivers;
    if (x_display_named()) drivers += "x11,";
    if (wayland_display_named()) drivers += "wayland,";
    return drivers + "kmsdrm";
}

std::unique_ptr<SdlVideo> SdlVideo::open(const WindowPlacement& start) {
    std::unique_ptr<SdlVideo> video(new SdlVideo);
    if (!video->create(start)) return nullptr;
    return video;
}

bool SdlVideo::create(const WindowPlacement& start) {
    // Before SDL's X connections: SDL keeps the handler it finds and puts it back as it closes
    // them, which is when a late answer to its wake-up event is read.
    ignore_late_wakeup_errors();
    if (start_sdl_part(SDL_INIT_VIDEO) != 0) return false;
    subsystem_ = true;
    scale_mode_ = start.scale_mode;

    // Every display's usable area, the first display's first.
    std::vector<Area> areas;
    for (int d = 0; d < SDL_GetNumVideoDisplays(); ++d) {
        SDL_Rect r{};
        if (SDL_GetDisplayUsableBounds(d, &r) == 0 || SDL_GetDisplayBounds(d, &r) == 0)
            areas.push_back(Area{r.x, r.y, r.w, r.h});
    }
    const WindowStart wanted{start.width, start.height, start.x, start.y};
    const WindowStart at = window_start(wanted, areas);
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                         (start.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    int width = at.width;
    int height = at.height;
    window_ = SDL_CreateWindow("Pelzak", at.x.value_or(SDL_WINDOWPOS_CENTERED),
                               at.y.value_or(SDL_WINDOWPOS_CENTERED), width, height, flags);
    if (window_ == nullptr) {
        // A remembered size the window system cannot give: the first window's, centred.
        const WindowStart first = window_start(WindowStart{}, areas);
        width = first.width;
        height = first.height;
        window_ = SDL_CreateWindow("Pelzak", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                   height, flags);
        if (window_ == nullptr) return false;
    }
    SDL_SetWindowMinimumSize(window_, screen_width, screen_height);
    windowed_ = WindowPlacement{width, height, std::nullopt, std::nullopt, false};
    window_changed();
    // X11 gives the window a surface in shared memory, which takes changed rectangles as they
    // are. Where the window system has no such surface (Wayland, the console), SDL keeps it in
    // a texture of a renderer of its own instead; it is asked for before the first frame.
    if (std::strcmp(SDL_GetCurrentVideoDriver(), "x11") != 0)
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "1");

    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window_, &info) && info.subsystem == SDL_SYSWM_X11) {
        x_display_ = info.info.x11.display;
        x_window_ = info.info.x11.window;
        if (at.x && at.y && !start.fullscreen) put_client_at(*at.x, *at.y);
    }

    SDL_StartTextInput();
    // Nothing is drawn yet: the first frame is the program's first picture, pointer and all. The
    // system pointer is hidden (or given the arrow's shape) only once that frame is sent: either
    // change has Xlib look through the cursor themes on disk first.
    return true;
}

bool SdlVideo::client_position(int& x, int& y) const {
    auto* display = static_cast<Display*>(x_display_);
    ::Window child = 0;
    return XTranslateCoordinates(display, x_window_, DefaultRootWindow(display), 0, 0, &x, &y,
                                 &child) != 0;
}

void SdlVideo::put_client_at(int want_x, int want_y) {
    // A window manager places its frame where the window was asked to be, so that the client
    // area lands lower and to the right by the frame's edges: the window is moved back by what
    // the frame added, as often as the manager moves it on (a few times at most).
    auto* display = static_cast<Display*>(x_display_);
    // Under a manager the window shows only once the manager has framed and placed it; until
    // then its place is the one asked for, whatever the manager then makes of it.
    for (int wait = 0; wait < 250; ++wait) {
        XWindowAttributes attributes;
        XSync(display, False);
        if (XGetWindowAttributes(display, x_window_, &attributes) == 0 ||
            attributes.map_state == IsViewable)
            break;
        SDL_Delay(2);
    }
    int ask_x = want_x;
    int ask_y = want_y;
    for (int attempt = 0; attempt < 3; ++attempt) {
        XSync(display, False);
        int x = 0;
        int y = 0;
        if (!client_position(x, y) || (x == want_x && y == want_y)) return;
        ask_x -= x - want_x;
        ask_y -= y - want_y;
        SDL_SetWindowPosition(window_, ask_x, ask_y);
        // The manager answers the move in its own time: until the client has moved, or a
        // short while has passed.
        for (int wait = 0; wait < 50; ++wait) {
            XSync(display, False);
            int now_x = 0;
            int now_y = 0;
            if (!client_position(now_x, now_y) || now_x != x || now_y != y) break;
            SDL_Delay(2);
        }
    }
}

SdlVideo::~SdlVideo() {
    cursor_.free();
    if (x_gc_ != nullptr) XFreeGC(static_cast<Display*>(x_display_), static_cast<GC>(x_gc_));
    if (shadow_ != nullptr) SDL_FreeSurface(shadow_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    if (subsystem_) stop_sdl_part(SDL_INIT_VIDEO);
}

namespace {

// The memory of a new surface (on X11 a shared memory segment that nothing has touched yet) is
// made in one call, before the whole frame is drawn into it: one page fault for each of its
// thousand pages costs the first frame more than a millisecond over that. Where the system
// cannot, the frame's drawing makes the pages as before.
void make_pages(const SDL_Surface& surface) {
#ifdef MADV_POPULATE_WRITE
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(surface.pixels);
    const std::uintptr_t first = start & ~(page - 1);
    const std::size_t bytes =
        static_cast<std::size_t>(surface.pitch) * static_cast<std::size_t>(surface.h);
    if (surface.pixels != nullptr && bytes > 0)
        (void)madvise(reinterpret_cast<void*>(first), start - first + bytes, MADV_POPULATE_WRITE);
#else
    (void)surface;
#endif
}

}  // namespace

bool SdlVideo::take_surface(bool& whole) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr) return false;
    const bool same = surface == surface_ && surface->w == surface_w_ && surface->h == surface_h_ &&
                      surface->format->format == surface_format_;
    if (same && !whole) return true;
    // A new surface holds nothing yet.
    whole = true;
    make_pages(*surface);
    surface_ = surface;
    surface_w_ = surface->w;
    surface_h_ = surface->h;
    // Without a window manager, X leaves the window as it was when SDL asks for full screen,
    // while SDL takes its surface to be the size asked for: the frame is centred in the window
    // that X really shows.
    int shown_w = surface_w_;
    int shown_h = surface_h_;
    if (x_display_ != nullptr) {
        ::Window root = 0;
        int x = 0;
        int y = 0;
        unsigned w = 0;
        unsigned h = 0;
        unsigned border = 0;
        unsigned depth = 0;
        if (XGetGeometry(static_cast<Display*>(x_display_), x_window_, &root, &x, &y, &w, &h,
                         &border, &depth) != 0) {
            shown_w = std::min(shown_w, static_cast<int>(w));
            shown_h = std::min(shown_h, static_cast<int>(h));
        }
    }
    const SDL_PixelFormat& f = *surface->format;
    layout_ = fit_screen(shown_w, shown_h, scale_mode_);
    // Filtering needs 32-bit pixels on both sides; elsewhere the picture keeps whole factors.
    if (layout_.filtered && f.BytesPerPixel != 4) layout_ = fit_screen(shown_w, shown_h);
    if (same && shadow_ == nullptr && !layout_.filtered) return true;
    const ScreenLayout& l = layout_;
    const bool fits = l.frame.x + l.frame.w <= surface_w_ && l.frame.y + l.frame.h <= surface_h_;
    if (shadow_ != nullptr) {
        SDL_FreeSurface(shadow_);
        shadow_ = nullptr;
    }
    if (layout_.filtered) {
        shadow_ = SDL_CreateRGBSurfaceWithFormat(0, screen_width, screen_height, 32, f.format);
        if (shadow_ == nullptr) {
            surface_ = nullptr;
            return false;
        }
        filter_.set_size(l.frame.w, l.frame.h, l.scale);
        surface_format_ = f.format;
        compositor_.emplace(PixelFormat{f.Rshift, f.Gshift, f.Bshift, f.Amask});
        return true;
    }
    if (f.BytesPerPixel == 4 && fits) {
        surface_format_ = f.format;
        compositor_.emplace(PixelFormat{f.Rshift, f.Gshift, f.Bshift, f.Amask});
        return true;
    }
    shadow_ = SDL_CreateRGBSurfaceWithFormat(0, l.frame.w, l.frame.h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (shadow_ == nullptr) {
        surface_ = nullptr;
        return false;
    }
    surface_format_ = f.format;
    compositor_.emplace(PixelFormat{});
    return true;
}

ArrowShown SdlVideo::present(const Screen& screen, PointerView pointer, bool system_pointer,
                             bool whole) {
    const bool surface = take_surface(whole);
    // The arrow's shape is made after a frame that wanted it is sent, so that the first picture
    // waits for no cursor: until then that frame draws the arrow itself, and the next one hands
    // it to the system's pointer. A filled picture's arrow has the whole factor below its scale.
    const int arrow_scale =
        layout_.filtered ? std::max(1, static_cast<int>(layout_.factor)) : layout_.scale;
    const ArrowShown shown =
        arrow_shown(pointer, system_pointer && surface && cursor_.made_for(arrow_scale));
    if (!surface) return shown;

    if (whole) compositor_->forget();
    const ChangedRects areas = compositor_->changes(screen, shown.drawn);
    if (!areas.empty()) send(screen, shown.drawn, areas, whole);
    if (system_pointer && !shown.system_pointer) cursor_.make(arrow_scale);
    // After the frame that took the drawn arrow away, or before the one that draws it: for a
    // moment the arrow may be missing, never shown twice.
    cursor_.show(shown.system_pointer);
    return shown;
}

void SdlVideo::send(const Screen& screen, PointerView pointer, const ChangedRects& areas,
                    bool whole) {
    const ScreenLayout& l = layout_;
    const int s = l.filtered ? 1 : l.scale;
    SDL_Surface* target = shadow_ != nullptr ? shadow_ : surface_;
    if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return;
    auto* origin = static_cast<std::uint32_t*>(target->pixels);
    const std::ptrdiff_t pitch = target->pitch / 4;
    if (shadow_ == nullptr) origin += l.frame.y * pitch + l.frame.x;
    compositor_->draw(screen, pointer, areas, FrameTarget{origin, pitch, s});
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
    if (l.filtered) {
        send_filtered(areas, whole);
        return;
    }

    // A window smaller than the frame shows only its top left part: what lies beyond the surface
    // is not sent. SDL would clip such a rectangle to a negative size, which the X server
    // refuses with an error that ends the program.
    const SDL_Rect all{0, 0, surface_w_, surface_h_};
    std::array<SDL_Rect, ChangedRects::capacity> rects{};
    int count = 0;
    for (const PixelRect& a : areas.rects()) {
        SDL_Rect r{a.x * s, a.y * s, a.w * s, a.h * s};
        SDL_Rect to{l.frame.x + r.x, l.frame.y + r.y, r.w, r.h};
        if (shadow_ != nullptr) {
            SDL_Rect blitted = to;  // SDL_BlitSurface clips it
            SDL_BlitSurface(shadow_, &r, surface_, &blitted);
        }
        SDL_Rect shown{};
        if (SDL_IntersectRect(&to, &all, &shown) == SDL_TRUE)
            rects[static_cast<std::size_t>(count++)] = shown;
    }
    send_rects(rects.data(), count, whole);
}

void SdlVideo::send_rects(const SDL_Rect* rects, int count, bool whole) {
    if (whole) {
        // The borders around the frame, black, and the whole window sent at once.
        const Rect& f = layout_.frame;
        const SDL_Rect borders[4] = {
            {0, 0, surface_w_, f.y},
            {0, f.y + f.h, surface_w_, surface_h_ - f.y - f.h},
            {0, f.y, f.x, f.h},
            {f.x + f.w, f.y, surface_w_ - f.x - f.w, f.h},
        };
        const Uint32 black = SDL_MapRGB(surface_->format, 0, 0, 0);
        for (const SDL_Rect& b : borders) {
            if (b.w > 0 && b.h > 0) SDL_FillRect(surface_, &b, black);
        }
        const SDL_Rect window{0, 0, surface_w_, surface_h_};
        SDL_UpdateWindowSurfaceRects(window_, &window, 1);
        return;
    }
    if (count == 0 || put_to_x(rects, count)) return;
    // On X11 SDL sends the rectangles and waits for the server's answer, which flushes them:
    // no flush of ours on top, whose read of the connection would cost each frame a system call.
    SDL_UpdateWindowSurfaceRects(window_, rects, count);
}

void SdlVideo::send_filtered(const ChangedRects& areas, bool whole) {
    // Each changed area is filtered again by itself: the filter makes every pixel of the frame
    // from the picture alone, so that the frame is the same as one filtered whole.
    const Rect& f = layout_.frame;
    const auto* picture = static_cast<const std::uint32_t*>(shadow_->pixels);
    const std::ptrdiff_t picture_pitch = shadow_->pitch / 4;
    const std::ptrdiff_t pitch = surface_->pitch / 4;
    std::uint32_t* frame = static_cast<std::uint32_t*>(surface_->pixels) + f.y * pitch + f.x;
    std::array<SDL_Rect, ChangedRects::capacity> rects{};
    int count = 0;
    for (const PixelRect& a : areas.rects()) {
        const PixelRect d = filter_.filter(picture, picture_pitch, a, frame, pitch);
        if (!d.empty())
            rects[static_cast<std::size_t>(count++)] = SDL_Rect{f.x + d.x, f.y + d.y, d.w, d.h};
    }
    send_rects(rects.data(), count, whole);
}

bool SdlVideo::x_gc_made() {
    if (x_gc_tried_) return x_gc_ != nullptr;
    x_gc_tried_ = true;
    if (x_display_ == nullptr) return false;
    auto* display = static_cast<Display*>(x_display_);
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, x_window_, &attributes) != 0 &&
        (attributes.depth == 24 || attributes.depth == 32)) {
        x_depth_ = attributes.depth;
        x_gc_ = XCreateGC(display, x_window_, 0, nullptr);
    }
    return x_gc_ != nullptr;
}

bool SdlVideo::put_to_x(const SDL_Rect* rects, int count) {
    // SDL hands its surface to the X server in shared memory and then waits for the server's
    // answer, so that the surface is not drawn into while the server reads it: a second sleep
    // and wake-up for every frame. A few small rectangles (a pointer's step, a game's turn) go
    // in the requests instead, copied out at once, with nothing to wait for; a larger frame
    // goes SDL's way, cheaper than pushing its pixels through the socket.
    constexpr long most_pixels = 256 * 256;
    // A shadow that is copied over (not filtered) leaves the window's surface behind the frame.
    if ((shadow_ != nullptr && !layout_.filtered) || surface_->format->BytesPerPixel != 4 ||
        !x_gc_made())
        return false;
    long pixels = 0;
    for (int i = 0; i < count; ++i)
        pixels += static_cast<long>(rects[i].w) * rects[i].h;
    if (pixels > most_pixels) return false;
    // The surface as an image of the window's depth, 32 bits a pixel: what SDL made it for.
    const SDL_PixelFormat& f = *surface_->format;
    XImage image{};
    image.width = surface_w_;
    image.height = surface_h_;
    image.format = ZPixmap;
    image.data = static_cast<char*>(surface_->pixels);
    image.byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    image.bitmap_unit = 32;
    image.bitmap_bit_order = image.byte_order;
    image.bitmap_pad = 32;
    image.depth = x_depth_;
    image.bytes_per_line = surface_->pitch;
    image.bits_per_pixel = 32;
    image.red_mask = f.Rmask;
    image.green_mask = f.Gmask;
    image.blue_mask = f.Bmask;
    if (XInitImage(&image) == 0) return false;
    auto* display = static_cast<Display*>(x_display_);
    for (int i = 0; i < count; ++i) {
        const SDL_Rect& r = rects[i];
        XPutImage(display, x_window_, static_cast<GC>(x_gc_), &image, r.x, r.y, r.x, r.y,
                  static_cast<unsigned>(r.w), static_cast<unsigned>(r.h));
    }
    flush();
    return true;
}

void SdlVideo::toggle_fullscreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    flush();
}

void SdlVideo::set_title(const char* utf8) {
    if (x_display_ == nullptr) {
        SDL_SetWindowTitle(window_, utf8);
        return;
    }
    // On X11 the window writes both titles itself: in the C locale SDL's X11 driver leaves the
    // UTF-8 one (_NET_WM_NAME) as it was, puts the UTF-8 bytes into the Latin-1 one (WM_NAME)
    // and loses a little of Xlib's memory on each change. The Latin-1 title gets a '-' for
    // every character beyond ASCII.
    auto* display = static_cast<Display*>(x_display_);
    const std::string text = utf8;
    std::string ascii;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80U) {
            ascii += c;
        } else if ((byte & 0xC0U) == 0xC0U) {
            ascii += '-';  // the first byte of a character; its others are skipped
        }
    }
    XChangeProperty(display, x_window_, XInternAtom(display, "_NET_WM_NAME", False),
                    XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text.data()),
                    static_cast<int>(text.size()));
    XChangeProperty(display, x_window_, XA_WM_NAME, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(ascii.data()),
                    static_cast<int>(ascii.size()));
    flush();  // while away the host waits in SDL, which sends nothing of its own
}

void SdlVideo::raise() {
    SDL_RestoreWindow(window_);
    SDL_RaiseWindow(window_);
    flush();
}

void SdlVideo::window_changed() {
    const Uint32 flags = SDL_GetWindowFlags(window_);
    if ((flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)) != 0)
        return;
    SDL_GetWindowSize(window_, &windowed_.width, &windowed_.height);
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    windowed_.x = x;
    windowed_.y = y;
}

WindowPlacement SdlVideo::placement() {
    window_changed();
    WindowPlacement p = windowed_;
    p.fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    return p;
}

void SdlVideo::flush() const {
    // What was asked of the X server reaches it now, not when the host next asks for events.
    if (x_display_ != nullptr) XFlush(static_cast<Display*>(x_display_));
}

bool SdlVideo::surface_point(int window_x, int window_y, int& x, int& y) const {
    // Window units and drawable pixels differ on high-DPI displays.
    int window_w = 0;
    int window_h = 0;
    SDL_GetWindowSize(window_, &window_w, &window_h);
    int pixels_w = window_w;
    int pixels_h = window_h;
    SDL_GetWindowSizeInPixels(window_, &pixels_w, &pixels_h);
    const int px = window_w > 0 ? window_x * pixels_w / window_w : window_x;
    const int py = window_h > 0 ? window_y * pixels_h / window_h : window_y;
    // The last whole frame's layout while the window is the size it was drawn for (it knows
    // where X really shows the frame); a window resized since maps as it will be drawn.
    const bool drawn_for = pixels_w == surface_w_ && pixels_h == surface_h_;
    return (drawn_for ? layout_ : fit_screen(pixels_w, pixels_h, scale_mode_))
        .surface_point(px, py, x, y);
}

std::int64_t SdlVideo::refresh_us() const {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    const int hz =
        SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 && mode.refresh_rate > 0
            ? mode.refresh_rate
            : 60;
    return 1'000'000 / hz;
}

}  // namespace pelzak::sdl
