#include "hosts/window/sdl_host.h"

#include <SDL.h>
#include <sys/prctl.h>

#include <algorithm>
#include <cstdio>
#include <utility>

#include "host_kit/idle_policy.h"
#include "host_kit/player_language.h"
#include "hosts/window/arrow_cursor.h"
#include "hosts/window/sdl_subsystems.h"

namespace pelzak::sdl {

namespace {

// SDL is asked for events at most this often while the program polls.
constexpr std::int64_t pump_interval_us = 250;
// A wait sleeps its last stretch to the deadline in one go, without looking at the window.
constexpr std::int64_t final_sleep_us = 1'500;
// Where no window exists (the text screen), a rest is a plain sleep of this length.
constexpr std::int64_t windowless_rest_us = 10'000;
// SDL's X11 driver hands a focus change on only at a pump 200 ms after it came, never from
// within a wait: an idle wait there ends this often, so that the window's going away and coming
// back are seen (one wake-up a second in an idle menu). While away, more often.
constexpr int focus_pump_ms = 1'000;
constexpr int away_check_ms = 100;
// The event the signals' thread sends to wake a wait in SDL.
constexpr Uint32 wake_event = SDL_USEREVENT;

// The window's title, in UTF-8: while the game stands still for the window's being away it
// says so, in the player's language.
const char* window_title(bool away, Language language) {
    if (!away) return "Pelzak";
    return language == Language::polish ? "Pelzak \xE2\x80\x94 pauza"
                                        : "Pelzak \xE2\x80\x94 paused";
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
    // A pad's A is the bottom button whatever its label says (Nintendo's pads have B there).
    SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
    // The picture goes straight into the window's own surface: a 640 × 480 frame scaled by a
    // whole factor needs no graphics card, and leaving the card alone keeps the program small
    // and quick to start (SdlVideo asks for SDL's texture in its place where the window system
    // has no such surface).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // SDL_VIDEODRIVER in the environment still picks any.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, display_drivers().c_str(), SDL_HINT_DEFAULT);
    SDL_SetMainReady();
    SDL_Init(0);
    // SDL's event queue lives from here to the end: the sound device's thread and the window
    // start and stop their parts on it, and neither may take it down under the other.
    start_sdl_part(SDL_INIT_EVENTS);
    // Waits end on time to a few microseconds rather than the kernel's default 50.
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
}

SdlLibrary::~SdlLibrary() {
    SDL_Quit();
}

SdlHost::SdlHost(const HostOptions& options)
    : options_(options),
      signals_([] {
          // SDL_PushEvent may be called from any thread; it ends the main thread's wait.
          SDL_Event e{};
          e.type = wake_event;
          SDL_PushEvent(&e);
      }),
      audio_(clock_, options.audio),
      host_keys_(audio_, {options.audio.volume_percent, options.audio.muted}, player_language()),
      placement_(options.window),
      language_(player_language()) {
    if (options.playback_length_us) player_.emplace(*options.playback_length_us, clock_.now_us());
}

SdlHost::~SdlHost() = default;

bool SdlHost::open_display() {
    if (video_) return true;
    video_ = SdlVideo::open(placement_);
    if (!video_) {
        start_watchers();
        display_problem_.happened = true;
        display_problem_.named = display_named();
        display_problem_.detail = SDL_GetError();
        return false;
    }
    display_problem_ = DisplayProblem{};
    // Frames are not tied to the display's refresh, so a frame may come a tenth of a refresh
    // early: input that comes at the display's own rate (a mouse), now and then a little early,
    // is shown at once rather than after a second wake-up for its frame.
    frame_spacing_us_ = video_->refresh_us() * 9 / 10;
    window_dirty_ = true;
    shown_anything_ = false;
    input_.set_pointer_inside((SDL_GetWindowFlags(SDL_GetMouseFocus()) & SDL_WINDOW_MOUSE_FOCUS) !=
                              0);
    return true;
}

WindowPlacement SdlHost::window_placement() {
    if (video_) placement_ = video_->placement();
    return placement_;
}

void SdlHost::close_display() {
    if (video_) placement_ = video_->placement();
    video_.reset();
    input_.set_pointer_inside(false);
}

void SdlHost::text_out(std::string_view bytes) {
    settle_start();
    HostKit::text_out(bytes);
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    std::fflush(stdout);
}

bool SdlHost::pump() {
    // The first picture goes out before the window's first events are read: handling them (its
    // mapping, the focus, the keyboard's state) asks the X server a dozen questions in turn.
    if (frames_presented_ == 0) present_if_due(clock_.now_us(), INT64_MAX);
    const std::size_t before = input_.size();
    if (signals_.take_interrupt()) {
        input_.push_ctrl_break();
        set_away(false, false);  // Ctrl+C in the terminal: the program must run to end
    }
    if (signals_.take_terminate()) closing_ = true;
    if (signals_.take_raise() && video_) video_->raise();
    if (host_keys_.sign_ends(clock_.now_us()) && video_)
        video_->set_title(window_title(away_, language_));
    if (video_) {
        settle_start();  // before the program can be given any input
        pads_.update(clock_.now_us());
        SDL_Event event;
        while (SDL_PollEvent(&event))
            handle(event);
        pads_.advance(clock_.now_us(), input_);
    }
    if (closing_) {
        input_.push_close();
        closing_ = false;
        close_requested_ = true;
        // Whatever the program does before its end runs on time.
        options_.pause_when_away = false;
        set_away(false, false);
    }
    return input_.size() != before;
}

void SdlHost::set_away(bool focus_lost, bool minimized) {
    focus_lost_ = focus_lost;
    minimized_ = minimized;
    const bool away = options_.pause_when_away && (focus_lost_ || minimized_);
    if (away == away_) return;
    away_ = away;
    if (video_) video_->set_title(window_title(away, language_));
    if (away) {
        // The device first: once it is paused no callback reads the clock.
        audio_.set_away(true);
        clock_.stop();
    } else {
        clock_.go_on();
        audio_.set_away(false);
        if (options_.frame_watch != nullptr) options_.frame_watch->came_back(clock_.now_us());
        window_dirty_ = true;
    }
}

void SdlHost::settle_start() {
    if (!options_.after_first_frame) return;
    const std::function<void()> settle = std::move(options_.after_first_frame);
    options_.after_first_frame = nullptr;
    settle();
}

void SdlHost::start_watchers() {
    settle_start();
    signals_.start();
    audio_.start();
    pads_.start();
}

void SdlHost::stay_while_away() {
    while (away_ && video_) {
        start_watchers();
        // The wait ends now and then to let the return through (see focus_pump_ms).
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, away_check_ms) != 0) handle(event);
        pump();
    }
}

void SdlHost::handle(const SDL_Event& event) {
    waiting_reported_ = false;  // the program is told of this before it settles again
    switch (event.type) {
        case SDL_KEYDOWN:
            if (player_key_down(event.key)) break;
            [[fallthrough]];
        case SDL_TEXTINPUT: {
            // The translator keeps the window's own keys (F11, Alt+Enter) from the program.
            KeyOutput out;
            keys_.feed(event, out);
            for (const InputEvent& e : out.events)
                input_.push(e);
            // A key or a button may lead to a tone: a closed sound device gets ready. A move of
            // the pointer never does.
            if (!out.events.empty()) audio_.input_came();
            if (out.toggle_fullscreen) video_->toggle_fullscreen();
            if (out.host_key != WindowKeyAction::to_program) {
                const std::string sign = host_keys_.act(out.host_key, screen_, clock_.now_us());
                if (!sign.empty() && !away_) video_->set_title(sign.c_str());
            }
            break;
        }
        case SDL_MOUSEMOTION:
            input_.set_pointer_inside(true);
            move_pointer(event.motion.x, event.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_LEFT &&
                player_click(event.button.x, event.button.y))
                break;
            move_pointer(event.button.x, event.button.y);
            set_button(event.button.button, event.type == SDL_MOUSEBUTTONDOWN);
            audio_.input_came();
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_ENTER:
                    input_.set_pointer_inside(true);
                    break;
                case SDL_WINDOWEVENT_LEAVE:
                    input_.set_pointer_inside(false);
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    closing_ = true;
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    set_away(true, minimized_);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    set_away(false, minimized_);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    set_away(focus_lost_, true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    set_away(focus_lost_, false);
                    window_dirty_ = true;
                    video_->window_changed();
                    break;
                default:
                    video_->window_changed();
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
            pads_.handle(event, clock_.now_us(), input_);
            break;
    }
}

void SdlHost::move_pointer(int window_x, int window_y) {
    int x = 0;
    int y = 0;
    pointer_on_picture_ = video_->surface_point(window_x, window_y, x, y);
    input_.move_pointer(x, y);
}

void SdlHost::set_button(std::uint8_t button, bool down) {
    if (button == SDL_BUTTON_LEFT) input_.set_button(button_bit_left, down);
    if (button == SDL_BUTTON_RIGHT) input_.set_button(button_bit_right, down);
    if (button == SDL_BUTTON_MIDDLE) input_.set_button(button_bit_middle, down);
}

ArrowShown SdlHost::arrow_wanted() const {
    const ArrowAsked asked{input_.pointer_view(*screen_), screen_->pointer_at_player,
                           pointer_on_picture_, video_->arrow_cursor_usable()};
    if (asked == arrow_asked_) return arrow_answer_;
    arrow_asked_ = asked;
    // Where the system's pointer stands in, a move of it changes nothing in the frame.
    arrow_answer_ = arrow_shown(
        asked.pointer,
        asked.cursor_usable && cursor_stands_in(asked.pointer, asked.at_player, asked.on_picture));
    return arrow_answer_;
}

bool SdlHost::screen_changed() const {
    return window_dirty_ || !shown_anything_ || screen_->generation != shown_generation_ ||
           arrow_wanted() != shown_arrow_ || pads_.frame_stale() || player_strip_stale();
}

void SdlHost::present_if_due(std::int64_t now, std::int64_t deadline_us) {
    if (!video_ || screen_ == nullptr || !screen_changed()) return;
    if (now - last_present_us_ < frame_spacing_us_) return;  // about one frame a refresh
    if (now + present_cost_us_ > deadline_us) return;        // the wait keeps its length
    const PointerView pointer = input_.pointer_view(*screen_);
    const bool whole =
        window_dirty_ || !shown_anything_ || pads_.frame_stale() || player_strip_stale();
    shown_arrow_ = video_->present(frame_to_show(), pointer, arrow_wanted().system_pointer, whole);
    const std::int64_t done = clock_.now_us();
    present_cost_us_ = done - now;
    last_present_us_ = now;
    shown_generation_ = screen_->generation;
    shown_anything_ = true;
    window_dirty_ = false;
    ++frames_presented_;
    waiting_reported_ = false;
    if (options_.frame_watch != nullptr)
        options_.frame_watch->frame_done(done, screen_->generation);
    if (frames_presented_ == 1) start_watchers();
}

std::int64_t SdlHost::present_due(std::int64_t now, std::int64_t deadline_us) const {
    if (!video_ || screen_ == nullptr || !screen_changed()) return INT64_MAX;
    const std::int64_t due = last_present_us_ + frame_spacing_us_;
    // A frame that must wait for the end of the wait does not wake it.
    if (due <= now || due + present_cost_us_ > deadline_us) return INT64_MAX;
    return due;
}

void SdlHost::poll(bool idle) {
    if (player_) {
        play_poll();
        return;
    }
    const std::int64_t now = clock_.now_us();
    bool found = false;
    // A poll that neither pumped nor stood still for the window's being away took no time to
    // speak of: its first reading of the clock serves the frame too.
    bool took_time = away_;
    if (now - last_pump_us_ >= pump_interval_us) {
        found = pump();
        last_pump_us_ = now;
        took_time = true;
    }
    stay_while_away();
    present_if_due(took_time ? clock_.now_us() : now, INT64_MAX);
    const bool quiet = idle && !found && input_.empty();
    if (!quiet) waiting_reported_ = false;
    if (!quiet_polls_.note(quiet)) return;
    report_waiting();
    // The program only waits for input: nothing happens until some comes, however long.
    // A held pad's next repeat comes on time, an open pad is looked at on time, and a sign in
    // the title is taken down on time.
    block_until(std::min({present_due(clock_.now_us(), INT64_MAX), pads_.next_repeat_us(),
                          pads_.next_update_us(), host_keys_.sign_end_us()}));
}

void SdlHost::report_waiting() {
    if (!state_.open() || waiting_reported_ || !video_ || screen_ == nullptr || screen_changed())
        return;
    state_.waiting_for_input();
    waiting_reported_ = true;
}

void SdlHost::block_until(std::int64_t time_us) {
    start_watchers();  // a signal must be able to end the wait
    const std::int64_t now = clock_.now_us();
    if (!video_) {
        clock_.sleep_until(std::min(time_us, now + windowless_rest_us));
        return;
    }
    // SDL_WaitEventTimeout's "no end", except where the driver holds focus changes back.
    int timeout_ms = video_->focus_changes_need_pumps() ? focus_pump_ms : -1;
    if (time_us != INT64_MAX) {
        if (time_us <= now) return;
        timeout_ms = static_cast<int>(std::min<std::int64_t>((time_us - now) / 1000, 1'000'000));
        if (video_->focus_changes_need_pumps()) timeout_ms = std::min(timeout_ms, focus_pump_ms);
        if (timeout_ms == 0) {
            clock_.sleep_until(time_us);
            return;
        }
    }
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, timeout_ms) != 0) handle(event);
    // What came is handed over at the next pump, at once.
    last_pump_us_ = -1'000'000;
}

void SdlHost::wait_until(std::int64_t deadline_us) {
    waiting_reported_ = false;
    if (player_)
        play_wait(deadline_us);
    else
        wait_real_until(deadline_us);
}

void SdlHost::wait_real_until(std::int64_t deadline_us) {
    player_acted_ = false;
    for (;;) {
        pump();
        stay_while_away();
        std::int64_t now = clock_.now_us();
        last_pump_us_ = now;
        // Closing the window ends the program at once, whatever it waited for; the player's
        // keys change what the wait is.
        if (input_.close_waiting() || player_acted_ || stop_asked_) return;
        present_if_due(now, deadline_us);
        now = clock_.now_us();
        if (now >= deadline_us) return;
        const std::int64_t wake =
            std::min({deadline_us, present_due(now, deadline_us), pads_.next_repeat_us(),
                      pads_.next_update_us(), player_wake_us(now)});
        if (deadline_us - now <= final_sleep_us) {
            clock_.sleep_until(wake);  // the last stretch in one exact sleep
            continue;
        }
        // Before it, a wait that input ends early, in whole milliseconds as SDL counts them.
        block_until(std::min(wake, deadline_us - final_sleep_us));
    }
}

std::int64_t SdlHost::now_us() {
    return player_ ? player_->clock().now_us(clock_.now_us()) : clock_.now_us();
}

void SdlHost::speaker(bool on, std::uint16_t divisor) {
    speaker_on_ = on;
    speaker_divisor_ = divisor;
    send_speaker();
}

void SdlHost::send_speaker() {
    const bool heard = !player_ || player_->clock().audible();
    audio_.speaker(speaker_on_ && heard, speaker_divisor_);
}

void SdlHost::begin_run() {
    if (!player_) return;
    player_->clock().begin_run(clock_.now_us());
    window_dirty_ = true;  // a new run's screen, whatever its generation
    speaker_on_ = false;
    send_speaker();
}

void SdlHost::follow_run() {
    if (handover_) player_->clock().reached(handover_());
}

void SdlHost::play_poll() {
    const std::int64_t now = clock_.now_us();
    if (now - last_pump_us_ >= pump_interval_us) {
        pump();
        last_pump_us_ = now;
    }
    stay_while_away();
    follow_run();
    // A stop or a close goes to the program's next call, where the replay's host ends the run.
    while (!stop_asked_ && !input_.close_waiting()) {
        const PlaybackClock::Turn turn = player_->clock().at_poll().turn;
        if (turn == PlaybackClock::Turn::leave) throw HostStop{0};
        if (turn == PlaybackClock::Turn::go) break;
        hold_still();
    }
    present_if_due(clock_.now_us(), INT64_MAX);
}

void SdlHost::play_wait(std::int64_t deadline_us) {
    for (;;) {
        follow_run();
        if (stop_asked_ || input_.close_waiting()) return;
        const PlaybackClock::Step step = player_->clock().at_wait(deadline_us, clock_.now_us());
        switch (step.turn) {
            case PlaybackClock::Turn::leave:
                throw HostStop{0};
            case PlaybackClock::Turn::hold:
                hold_still();
                break;
            case PlaybackClock::Turn::rest:
                wait_real_until(step.rest_until_us);
                break;
            case PlaybackClock::Turn::go: {
                // At full speed the window still takes the player's keys and shows frames.
                const std::int64_t now = clock_.now_us();
                if (now - last_pump_us_ >= pump_interval_us) {
                    pump();
                    last_pump_us_ = now;
                    stay_while_away();
                }
                present_if_due(clock_.now_us(), INT64_MAX);
                return;
            }
        }
    }
}

void SdlHost::hold_still() {
    player_acted_ = false;
    held_reported_ = false;
    send_speaker();
    while (!player_acted_ && !stop_asked_ && !input_.close_waiting()) {
        pump();
        stay_while_away();
        last_pump_us_ = clock_.now_us();
        present_if_due(clock_.now_us(), INT64_MAX);
        if (!held_reported_ && video_ && screen_ != nullptr && !screen_changed()) {
            state_.player_holds(player_->clock().handover());
            held_reported_ = true;
        }
        block_until(std::min({present_due(clock_.now_us(), INT64_MAX), pads_.next_repeat_us(),
                              host_keys_.sign_end_us()}));
    }
    send_speaker();
}

bool SdlHost::player_key_down(const SDL_KeyboardEvent& key) {
    if (!player_) return false;
    if (key.keysym.sym == SDLK_ESCAPE) stop_asked_ = true;  // the replay's host ends the run
    if ((key.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) != 0) return false;
    const PlayerKey action = player_key(key.keysym.sym);
    if (action == PlayerKey::none) return false;
    player_->act(action, clock_.now_us());
    player_acts();
    return true;
}

bool SdlHost::player_click(int window_x, int window_y) {
    if (!player_ || !video_ || !player_->view(clock_.now_us()).shown) return false;
    int x = 0;
    int y = 0;
    if (!video_->surface_point(window_x, window_y, x, y)) return false;
    const std::optional<double> share = player_bar_share(x, y);
    if (!share) return false;
    player_->seek_share(*share, clock_.now_us());
    player_acts();
    return true;
}

void SdlHost::player_acts() {
    player_acted_ = true;
    waiting_reported_ = false;
    send_speaker();
}

const Screen& SdlHost::frame_to_show() {
    const Screen& frame = pads_.frame(*screen_);
    if (!player_) return frame;
    return player_overlay_.frame(frame, player_->view(clock_.now_us()));
}

bool SdlHost::playback_strip_stale() const {
    return player_overlay_.stale(player_->view(clock_.now_us()));
}

std::int64_t SdlHost::player_wake_us(std::int64_t now) const {
    return player_ ? player_->next_change_us(now) : INT64_MAX;
}

}  // namespace pelzak::sdl
