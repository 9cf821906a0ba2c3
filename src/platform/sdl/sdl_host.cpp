#include "platform/sdl/sdl_host.h"

#include <SDL.h>
#include <sys/prctl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace pelzak::sdl {

namespace {

// The menu polls without pause: SDL is asked for events at most this often, and after this many
// polls in a row that found nothing, each poll rests until the window system has input, for
// 2 ms at most, so an idle menu costs almost nothing and a key still arrives at once. Where the
// window system cannot wake the host, the rest is a plain sleep of half a millisecond.
constexpr std::int64_t pump_interval_us = 250;
constexpr int empty_polls_before_sleep = 8;
constexpr std::int64_t idle_rest_us = 2'000;
// How often a rest or a wait looks at the window, where the window system cannot wake the host.
constexpr std::int64_t wait_step_us = 500;
// A wait sleeps its last stretch to the deadline in one go, without looking at the window.
constexpr std::int64_t final_sleep_us = 1'500;
// SDL is asked at least this often even when the window system has nothing.
constexpr std::int64_t full_pump_interval_us = 100'000;

InputEvent pointer_event(int x, int y) {
    InputEvent e;
    e.kind = InputEvent::Kind::pointer;
    e.x = x;
    e.y = y;
    return e;
}

}  // namespace

SdlLibrary::SdlLibrary() {
    // Hints are set before the sound device's thread starts: SDL reads them without a lock.
    // The host watches SIGINT and SIGTERM itself.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_APP_NAME, "Pelzak");
    // Nearest neighbour: every pixel of the surface a crisp square.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // The picture goes straight into the window's own surface: a 640 × 480 frame scaled by a
    // whole factor needs no graphics card, and leaving the card alone keeps the program small
    // and quick to start (SdlVideo asks for SDL's texture in its place where the window system
    // has no such surface).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // SDL_VIDEODRIVER in the environment still picks any.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, display_drivers().c_str(), SDL_HINT_DEFAULT);
    SDL_SetMainReady();
    SDL_Init(0);
    // Waits end on time to a few microseconds rather than the kernel's default 50.
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
}

SdlLibrary::~SdlLibrary() {
    SDL_Quit();
}

SdlHost::SdlHost() : audio_(clock_) {}

SdlHost::~SdlHost() = default;

LocalTime SdlHost::local_time() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto micros =
        std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count() %
        1'000'000;
    LocalTime t;
    t.hour = static_cast<std::uint8_t>(local.tm_hour);
    t.minute = static_cast<std::uint8_t>(local.tm_min);
    t.second = static_cast<std::uint8_t>(std::min(local.tm_sec, 59));  // a leap second
    t.hundredths = static_cast<std::uint8_t>(micros / 10'000);
    return t;
}

bool SdlHost::open_display() {
    if (video_) return true;
    video_ = SdlVideo::open();
    if (!video_) return false;
    refresh_us_ = video_->refresh_us();
    window_dirty_ = true;
    shown_anything_ = false;
    pointer_inside_ = (SDL_GetWindowFlags(SDL_GetMouseFocus()) & SDL_WINDOW_MOUSE_FOCUS) != 0;
    return true;
}

void SdlHost::close_display() {
    video_.reset();
    pointer_inside_ = false;
}

void SdlHost::text_out(std::string_view bytes) {
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    std::fflush(stdout);
}

bool SdlHost::take_event(InputEvent& event) {
    if (events_.empty()) return false;
    event = events_.front();
    events_.pop_front();
    return true;
}

bool SdlHost::pump() {
    const std::size_t before = events_.size();
    if (signals_.take_interrupt()) {
        InputEvent e;
        e.kind = InputEvent::Kind::ctrl_break;
        push(e);
    }
    if (signals_.take_terminate()) closing_ = true;
    const std::int64_t now = clock_.now_us();
    const bool quiet = window_quiet_;
    window_quiet_ = false;
    if (video_ && (now - last_full_pump_us_ >= full_pump_interval_us ||
                   (quiet ? SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE
                          : video_->input_pending()))) {
        last_full_pump_us_ = now;
        SDL_Event event;
        while (SDL_PollEvent(&event))
            handle(event);
    }
    if (closing_) {
        InputEvent e;
        e.kind = InputEvent::Kind::close;
        push(e);
        closing_ = false;
    }
    return events_.size() != before;
}

void SdlHost::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_TEXTINPUT: {
            KeyOutput out;
            keys_.feed(event, out);
            for (const InputEvent& e : out.events)
                push(e);
            if (out.toggle_fullscreen) video_->toggle_fullscreen();
            break;
        }
        case SDL_MOUSEMOTION:
            pointer_inside_ = true;
            move_pointer(event.motion.x, event.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            move_pointer(event.button.x, event.button.y);
            set_button(event.button.button, event.type == SDL_MOUSEBUTTONDOWN);
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_ENTER:
                    pointer_inside_ = true;
                    break;
                case SDL_WINDOWEVENT_LEAVE:
                    pointer_inside_ = false;
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    closing_ = true;
                    break;
                default:
                    window_dirty_ = true;  // exposed, resized, shown: draw the frame again
                    break;
            }
            break;
        case SDL_QUIT:
            closing_ = true;
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            window_dirty_ = true;
            shown_anything_ = false;
            break;
        default:
            break;
    }
}

void SdlHost::move_pointer(int window_x, int window_y) {
    int x = 0;
    int y = 0;
    video_->surface_point(window_x, window_y, x, y);
    if (x == pointer_x_ && y == pointer_y_) return;
    pointer_x_ = x;
    pointer_y_ = y;
    push(pointer_event(x, y));
}

void SdlHost::set_button(std::uint8_t button, bool down) {
    // The driver's mask: left 1, right 2, middle 4.
    std::uint8_t bit = 0;
    if (button == SDL_BUTTON_LEFT) bit = 1;
    if (button == SDL_BUTTON_RIGHT) bit = 2;
    if (button == SDL_BUTTON_MIDDLE) bit = 4;
    if (bit == 0) return;
    const std::uint8_t buttons = down ? (buttons_ | bit) : (buttons_ & ~bit);
    if (buttons == buttons_) return;
    buttons_ = buttons;
    InputEvent e;
    e.kind = InputEvent::Kind::buttons;
    e.buttons = buttons_;
    push(e);
}

PointerView SdlHost::pointer_view() const {
    PointerView p;
    p.visible = screen_->pointer_visible && pointer_inside_;
    p.x = screen_->pointer_x;
    p.y = screen_->pointer_y;
    return p;
}

bool SdlHost::screen_changed() const {
    const PointerView p = pointer_view();
    const bool pointer_moved = p.visible != shown_pointer_.visible ||
                               (p.visible && (p.x != shown_pointer_.x || p.y != shown_pointer_.y));
    return window_dirty_ || !shown_anything_ || screen_->generation != shown_generation_ ||
           pointer_moved;
}

void SdlHost::present_if_due(std::int64_t now, std::int64_t deadline_us) {
    if (!video_ || screen_ == nullptr || !screen_changed()) return;
    if (now - last_present_us_ < refresh_us_) return;  // one frame per refresh at most
    if (now + present_cost_us_ > deadline_us) return;  // the wait keeps its length
    const PointerView pointer = pointer_view();
    video_->present(*screen_, pointer, window_dirty_ || !shown_anything_);
    const std::int64_t done = clock_.now_us();
    present_cost_us_ = done - now;
    last_present_us_ = now;
    shown_generation_ = screen_->generation;
    shown_pointer_ = pointer;
    shown_anything_ = true;
    window_dirty_ = false;
    ++frames_presented_;
    if (first_drawing_us_ < 0 && screen_->generation > 1) first_drawing_us_ = done;
}

std::int64_t SdlHost::present_due(std::int64_t now, std::int64_t deadline_us) const {
    if (!video_ || screen_ == nullptr || !screen_changed()) return INT64_MAX;
    const std::int64_t due = last_present_us_ + refresh_us_;
    // A frame that must wait for the end of the wait does not wake it.
    if (due <= now || due + present_cost_us_ > deadline_us) return INT64_MAX;
    return due;
}

void SdlHost::poll(bool idle) {
    std::int64_t now = clock_.now_us();
    bool found = false;
    if (now - last_pump_us_ >= pump_interval_us) {
        found = pump();
        last_pump_us_ = now;
    }
    present_if_due(now, INT64_MAX);
    if (!idle || found) {
        empty_polls_ = 0;
        return;
    }
    if (++empty_polls_ < empty_polls_before_sleep) return;
    rest_until(std::min(now + idle_rest_us, present_due(now, INT64_MAX)));
}

void SdlHost::rest_until(std::int64_t time_us) {
    const SdlVideo::Wait wait =
        video_ ? video_->wait_for_input(time_us - clock_.now_us()) : SdlVideo::Wait::not_possible;
    if (wait == SdlVideo::Wait::not_possible) {
        clock_.sleep_until(std::min(time_us, clock_.now_us() + wait_step_us));
    }
    window_quiet_ = wait == SdlVideo::Wait::quiet;
}

void SdlHost::wait_until(std::int64_t deadline_us) {
    for (;;) {
        std::int64_t now = clock_.now_us();
        pump();
        last_pump_us_ = now;
        // Closing the window ends the program at once, whatever it waited for.
        if (std::any_of(events_.begin(), events_.end(),
                        [](const InputEvent& e) { return e.kind == InputEvent::Kind::close; }))
            return;
        present_if_due(now, deadline_us);
        now = clock_.now_us();
        if (now >= deadline_us) return;
        const std::int64_t wake = std::min(deadline_us, present_due(now, deadline_us));
        if (deadline_us - now <= final_sleep_us) {
            clock_.sleep_until(wake);  // the last stretch in one exact sleep
            continue;
        }
        // Before it, rests that input ends early; short ones, as the kernel lets a long one
        // overrun by a thousandth of its length.
        const std::int64_t rest_end = std::min({wake, deadline_us - final_sleep_us, now + 5'000});
        if (video_ && video_->wait_for_input(rest_end - now) != SdlVideo::Wait::not_possible)
            continue;
        clock_.sleep_until(std::min(rest_end, now + wait_step_us));
    }
}

}  // namespace pelzak::sdl
