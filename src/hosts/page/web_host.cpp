#include "hosts/page/web_host.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "host_kit/cp852.h"
#include "host_kit/frame_compositor.h"
#include "host_kit/idle_policy.h"
#include "host_kit/local_clock.h"
#include "hosts/page/browser_calls.h"
#include "hosts/page/page_calls.h"
#include "pc/dos_file.h"
#include "pc/process.h"

namespace pelzak::web {

namespace {

// The menu polls without pause. After the platform's count of idle polls in a row the host rests
// until input comes, however long that takes; a busy program still lets the browser paint and
// take input after each slice.
constexpr int rest_until_input = -1;
constexpr std::int64_t busy_slice_us = 8'000;
// A browser's timer may fire a little late: a wait sleeps this much less than it has left and
// spends the rest in a loop, so that it keeps its length.
constexpr std::int64_t wait_margin_us = 2'000;
// How many of the text screen's last lines the end of the page shows (a screen's worth).
constexpr std::size_t end_lines = 25;

constexpr const char* canvas_target = "#screen";

WebHost* the_host = nullptr;

BrowserKey browser_key(const EmscriptenKeyboardEvent& e) {
    BrowserKey k;
    k.key = e.key;
    k.code = e.code;
    k.ctrl = e.ctrlKey;
    k.shift = e.shiftKey;
    k.alt = e.altKey;
    k.meta = e.metaKey;
    k.composing = e.keyCode == 229;
    k.repeat = e.repeat;
    return k;
}

EM_BOOL key_down(int, const EmscriptenKeyboardEvent* e, void*) {
    return the_host->on_key_down(browser_key(*e)) ? EM_TRUE : EM_FALSE;
}

EM_BOOL key_up(int, const EmscriptenKeyboardEvent* e, void*) {
    the_host->on_key_up(browser_key(*e));
    return EM_FALSE;
}

EM_BOOL mouse_on_canvas(int type, const EmscriptenMouseEvent* e, void*) {
    if (type == EMSCRIPTEN_EVENT_MOUSELEAVE) {
        the_host->on_pointer_leave();
        return EM_FALSE;
    }
    the_host->on_pointer(e->targetX, e->targetY, true);
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) the_host->on_buttons(e->buttons);
    return type == EMSCRIPTEN_EVENT_MOUSEDOWN ? EM_TRUE : EM_FALSE;
}

// A button let go anywhere on the page, also outside the canvas.
EM_BOOL mouse_up(int, const EmscriptenMouseEvent* e, void*) {
    the_host->on_buttons(e->buttons);
    return EM_FALSE;
}

EM_BOOL focus_lost(int, const EmscriptenFocusEvent*, void*) {
    the_host->on_focus_lost();
    the_host->on_buttons(0);
    return EM_FALSE;
}

void listen(bool on) {
    void* none = nullptr;
    const auto doc = EMSCRIPTEN_EVENT_TARGET_DOCUMENT;
    const auto win = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_keydown_callback(doc, none, EM_TRUE, on ? key_down : nullptr);
    emscripten_set_keyup_callback(doc, none, EM_TRUE, on ? key_up : nullptr);
    emscripten_set_mousemove_callback(canvas_target, none, EM_TRUE, on ? mouse_on_canvas : nullptr);
    emscripten_set_mousedown_callback(canvas_target, none, EM_TRUE, on ? mouse_on_canvas : nullptr);
    emscripten_set_mouseleave_callback(canvas_target, none, EM_TRUE,
                                       on ? mouse_on_canvas : nullptr);
    emscripten_set_mouseup_callback(doc, none, EM_TRUE, on ? mouse_up : nullptr);
    emscripten_set_blur_callback(win, none, EM_TRUE, on ? focus_lost : nullptr);
}

}  // namespace

WebHost::WebHost(WebConfig config)
    : config_(std::move(config)), stored_(config_.stored_file), anchor_ms_(emscripten_get_now()) {
    the_host = this;
    listen(true);
}

WebHost::~WebHost() {
    listen(false);
    the_host = nullptr;
}

std::int64_t WebHost::now_us() {
    // At full speed the clock only moves where the program waits: it jumps to the deadline.
    if (paused_at_ms_ || stopped() || fast()) return clock_us_;
    return clock_us_ +
           static_cast<std::int64_t>((emscripten_get_now() - anchor_ms_) * 1000.0 * rate_);
}

void WebHost::set_anchor() {
    clock_us_ = now_us();
    anchor_ms_ = emscripten_get_now();
}

void WebHost::on_pause(bool paused) {
    if (paused == paused_at_ms_.has_value()) return;
    if (paused) {
        set_anchor();
        paused_at_ms_ = anchor_ms_;
    } else {
        // The time away never happened for the program: its waits go on from where they were.
        paused_at_ms_.reset();
        anchor_ms_ = emscripten_get_now();
        last_yield_ms_ = anchor_ms_;
    }
    pelzak_web_wake();
}

void WebHost::set_rate(double rate, bool stopped) {
    if (!config_.playback) return;
    set_anchor();
    rate_ = rate;
    stopped_ = stopped;
    send_speaker();
    pelzak_web_wake();
}

void WebHost::step() {
    if (!config_.playback) return;
    step_ = true;
    pelzak_web_wake();
}

void WebHost::seek(std::int64_t time_us) {
    if (!config_.playback) return;
    seek_asked_us_ = std::max<std::int64_t>(0, time_us);
    pelzak_web_wake();
}

void WebHost::begin_run() {
    clock_us_ = 0;
    anchor_ms_ = emscripten_get_now();
    seek_to_us_ = seek_asked_us_;
    seek_asked_us_.reset();
    step_ = false;
    check_seek();
    send_speaker();
}

void WebHost::check_seek() {
    if (!seek_to_us_ || clock_us_ < *seek_to_us_) return;
    seek_to_us_.reset();
    stopped_ = true;
    anchor_ms_ = emscripten_get_now();
}

void WebHost::leave_for_seek() const {
    if (seek_asked_us_) throw HostStop{0};
}

void WebHost::stay_while_paused() {
    while ((paused_at_ms_ || stopped()) && !step_ && !must_wake() && !seek_asked_us_)
        yield_to_browser(rest_until_input, true);
    leave_for_seek();
}

void WebHost::on_keep() {
    keep_asked_ = true;
    pelzak_web_wake();
}

void WebHost::serve_keep() {
    if (!keep_asked_) return;
    keep_asked_ = false;
    keep_for_close();
    if (config_.on_keep) config_.on_keep();
    pelzak_web_kept();
}

void WebHost::push(const InputEvent& event) {
    input_.push(event);
    pelzak_web_wake();
}

bool WebHost::on_key_down(const BrowserKey& key) {
    const KeyOutcome out = keys_.key_down(key);
    if (out.toggle_fullscreen) pelzak_web_fullscreen();
    if (out.host_key == WindowKeyAction::screenshot) {
        screenshot();
    } else if (out.host_key != WindowKeyAction::to_program) {
        pelzak_web_host_key(static_cast<int>(out.host_key));
    }
    if (out.event) push(*out.event);
    return out.taken;
}

void WebHost::screenshot() {
    if (screen_ == nullptr || !screen_->graphics_on) return;
    // The picture without the pointer, as the window's screenshot key saves it.
    std::vector<std::uint32_t> rgba(static_cast<std::size_t>(screen_width) * screen_height);
    const FrameCompositor compositor(rgba_in_memory());
    compositor.draw_area(*screen_, PointerView{}, PixelRect{0, 0, screen_width, screen_height},
                         FrameTarget{rgba.data(), screen_width, 1});
    pelzak_web_screenshot(reinterpret_cast<const std::uint8_t*>(rgba.data()));
}

void WebHost::push_pad_keys(const PadRule::Keys& keys) {
    for (const InputEvent& e : keys)
        input_.push(e);
    // Woken even without a key: a repeat may now be due sooner than the rest would end.
    pelzak_web_wake();
}

void WebHost::on_pad_button(int standard_index, bool down) {
    if (config_.playback) return;
    PadRule::Keys keys;
    pads_.button(standard_index, down, now_us(), keys);
    push_pad_keys(keys);
}

void WebHost::on_pad_axis(int standard_index, double value) {
    if (config_.playback) return;
    PadRule::Keys keys;
    pads_.axis(standard_index, value, now_us(), keys);
    push_pad_keys(keys);
}

void WebHost::on_pad_count(int pads) {
    if (config_.playback || pads == pads_.count()) return;
    pads_.set_count(pads);
    pelzak_web_wake();
}

void WebHost::serve_pads() {
    if (config_.playback) return;
    PadRule::Keys keys;
    pads_.advance(now_us(), keys);
    for (const InputEvent& e : keys)
        input_.push(e);
}

std::optional<std::int64_t> WebHost::pad_wake_us() {
    if (!pads_.any()) return std::nullopt;
    const std::int64_t soonest = now_us() + pad_repeat_delay_us;
    return std::min(soonest, pads_.next_repeat_us().value_or(soonest));
}

void WebHost::on_pointer(double css_x, double css_y, bool inside) {
    double width = 0;
    double height = 0;
    emscripten_get_element_css_size(canvas_target, &width, &height);
    if (width <= 0 || height <= 0) return;
    const int x =
        std::clamp(static_cast<int>(std::floor(css_x * screen_width / width)), 0, screen_width - 1);
    const int y = std::clamp(static_cast<int>(std::floor(css_y * screen_height / height)), 0,
                             screen_height - 1);
    input_.set_pointer_inside(inside);
    input_.move_pointer(x, y);
    pelzak_web_wake();  // a move, or the arrow shown again
}

void WebHost::on_pointer_leave() {
    input_.set_pointer_inside(false);
    pelzak_web_wake();
}

void WebHost::on_buttons(unsigned buttons) {
    // The browser's mask is the driver's: left 1, right 2, middle 4.
    const auto mask = static_cast<std::uint8_t>(buttons & 7);
    if (mask == input_.buttons()) return;
    input_.set_buttons(mask);
    pelzak_web_wake();
}

void WebHost::on_text(char32_t character) {
    const KeyOutcome out = keys_.typed(character);
    if (out.event) push(*out.event);
}

void WebHost::on_tap(double css_x, double css_y, unsigned buttons) {
    while (tap_.step != TapStep::none)
        advance_tap();  // the tap before this one ends first
    // A finger leaves no arrow behind: the pointer moves, but shows only for a mouse.
    on_pointer(css_x, css_y, false);
    tap_.buttons = static_cast<std::uint8_t>(buttons & 7);
    tap_.step = TapStep::press;
    tap_.polls.restart();
    pelzak_web_wake();
}

// A tap is a move, a press and a release, each handed over only after the program has polled a
// few times since the one before, so that it sees them one after another as a mouse gives them:
// the pointer at its new place before the button goes down there, and the button down in every
// kind of poll before it goes up.
void WebHost::follow_tap() {
    if (tap_.step == TapStep::none) return;
    // The queue is taken whole after each poll: while it is empty, the last step was handed over.
    if (tap_.polls.note(input_.empty())) advance_tap();
}

void WebHost::advance_tap() {
    tap_.polls.restart();
    if (tap_.step == TapStep::press) {
        on_buttons(tap_.buttons);
        tap_.step = TapStep::release;
    } else {
        on_buttons(0);
        tap_.step = TapStep::none;
    }
}

void WebHost::on_close() {
    input_.push_close();
    pelzak_web_wake();
}

void WebHost::speaker(bool on, std::uint16_t divisor) {
    speaker_on_ = on;
    speaker_divisor_ = divisor;
    send_speaker();
}

// The sound follows the clock at its own pace only: faster, the speaker is silent.
void WebHost::send_speaker() {
    const bool audible = !fast() && rate_ == 1;
    pelzak_web_speaker(speaker_on_ && audible ? 1 : 0, speaker_divisor_);
}

void WebHost::present() {
    if (screen_ == nullptr) return;
    for (const PixelRect& changed :
         picture_.update(*screen_, input_.pointer_view(*screen_)).rects())
        pelzak_web_present(picture_.rgba(), changed.x, changed.y, changed.w, changed.h);
}

void WebHost::yield_to_browser(int ms, bool wake_on_input) {
    present();
    pelzak_web_sleep(ms, wake_on_input ? 1 : 0);
    last_yield_ms_ = emscripten_get_now();
}

int WebHost::file_replaced(const std::string&) {
    // A playback's files are its own copies: the store keeps the player's.
    if (config_.playback) return dos_error::none;
    switch (stored_.sync()) {
        case StoredFile::Sync::unchanged:
        case StoredFile::Sync::stored:
            return dos_error::none;
        case StoredFile::Sync::store_full:
            return dos_error::disk_write_error;
        case StoredFile::Sync::store_failed:
            break;
    }
    return dos_error::write_protected;
}

void WebHost::poll(bool idle) {
    serve_keep();
    stay_while_paused();
    step_ = false;
    follow_tap();
    serve_pads();
    const bool rest = idle_polls_.note(idle && input_.empty());
    // A tap in progress needs the program's polls to go on.
    if (rest && tap_.step == TapStep::none) {
        int rest_ms = rest_until_input;
        // A held pad's next repeat ends the rest on time.
        if (const std::optional<std::int64_t> repeat = pads_.next_repeat_us()) {
            const std::int64_t left_us = std::max<std::int64_t>(0, *repeat - now_us());
            rest_ms = static_cast<int>((left_us + 999) / 1000);
        }
        yield_to_browser(rest_ms, true);
    } else if (busy_slice_over()) {
        yield_to_browser(0, false);
    }
}

void WebHost::wait_until(std::int64_t deadline_us) {
    idle_polls_.restart();
    for (;;) {
        serve_keep();
        stay_while_paused();
        serve_pads();
        // A close ends the program at once, whatever it waited for.
        if (input_.close_waiting()) return;
        const std::int64_t left = deadline_us - now_us();
        if (left <= 0) return;
        if (seek_to_us_ && deadline_us > *seek_to_us_) {
            // The point sought comes within this wait: the clock stops there.
            clock_us_ = *seek_to_us_;
            check_seek();
            continue;
        }
        if (step_ || fast()) {
            // A step, or full speed: the wait is over at once, its time passed.
            step_ = false;
            clock_us_ = deadline_us;
            check_seek();
            if (busy_slice_over()) yield_to_browser(0, false);
            return;
        }
        std::int64_t rest_us = left;
        if (const std::optional<std::int64_t> wake = pad_wake_us())
            rest_us = std::min(rest_us, *wake - now_us());
        const auto real_left_us = static_cast<std::int64_t>(static_cast<double>(rest_us) / rate_);
        if (real_left_us > wait_margin_us) {
            // A playback's rest ends early for the player's keys (a new rate, a step, a seek).
            yield_to_browser(static_cast<int>((real_left_us - wait_margin_us) / 1000),
                             config_.playback);
        } else if (busy_slice_over()) {
            yield_to_browser(0, false);
        }
    }
}

bool WebHost::busy_slice_over() const {
    return (emscripten_get_now() - last_yield_ms_) * 1000.0 >= busy_slice_us;
}

bool WebHost::store_last_changes() {
    const StoredFile::Sync done = stored_.sync();
    return done == StoredFile::Sync::unchanged || done == StoredFile::Sync::stored;
}

void WebHost::show_end(int status) {
    present();  // the last picture, which a run at full speed may not have shown yet
    pelzak_web_speaker(0, 0);
    // The text screen's last lines, with DOS's line ends as the page's.
    std::vector<std::string> lines(1);
    for (const char c : text_) {
        if (c == '\n') {
            lines.emplace_back();
        } else if (c != '\r') {
            lines.back() += c;
        }
    }
    if (lines.back().empty()) lines.pop_back();
    const std::size_t first = lines.size() > end_lines ? lines.size() - end_lines : 0;
    std::string shown;
    for (std::size_t i = first; i < lines.size(); ++i)
        shown += cp852::to_utf8(lines[i]) + "\n";
    pelzak_web_end(shown.c_str(), status);
}

}  // namespace pelzak::web

extern "C" {

EMSCRIPTEN_KEEPALIVE void pelzak_page_key(const char* name) {
    if (pelzak::web::the_host == nullptr || name == nullptr) return;
    pelzak::web::BrowserKey key;
    key.key = name;
    key.code = name;
    pelzak::web::the_host->on_key_down(key);
    pelzak::web::the_host->on_key_up(key);
}

EMSCRIPTEN_KEEPALIVE void pelzak_page_character(int code_point) {
    if (pelzak::web::the_host == nullptr || code_point < 0) return;
    pelzak::web::the_host->on_text(static_cast<char32_t>(code_point));
}

EMSCRIPTEN_KEEPALIVE void pelzak_page_click(double css_x, double css_y, int buttons) {
    if (pelzak::web::the_host == nullptr) return;
    pelzak::web::the_host->on_tap(css_x, css_y, static_cast<unsigned>(buttons));
}

EMSCRIPTEN_KEEPALIVE void pelzak_page_close() {
    if (pelzak::web::the_host != nullptr) pelzak::web::the_host->on_close();
}

EMSCRIPTEN_KEEPALIVE void pelzak_page_keep() {
    if (pelzak::web::the_host != nullptr) pelzak::web::the_host->on_keep();
}

EMSCRIPTEN_KEEPALIVE void pelzak_page_pause(int paused) {
    if (pelzak::web::the_host != nullptr) pelzak::web::the_host->on_pause(paused != 0);
}

EMSCRIPTEN_KEEPALIVE void pelzak_page_player(double rate, int stopped) {
    if (pelzak::web::the_host != nullptr) pelzak::web::the_host->set_rate(rate, stopped != 0);
}

EMSCRIPTEN_KEEPALIVE void pelzak_page_step() {
    if (pelzak::web::the_host != nullptr) pelzak::web::the_host->step();
}

EMSCRIPTEN_KEEPALIVE void pelzak_page_seek(double ms) {
    if (pelzak::web::the_host != nullptr)
        pelzak::web::the_host->seek(static_cast<std::int64_t>(ms * 1000.0));
}

EMSCRIPTEN_KEEPALIVE double pelzak_page_clock_ms() {
    return pelzak::web::the_host == nullptr
               ? -1
               : static_cast<double>(pelzak::web::the_host->now_us()) / 1000.0;
}

EMSCRIPTEN_KEEPALIVE int pelzak_page_player_stopped() {
    return pelzak::web::the_host != nullptr && pelzak::web::the_host->player_stopped() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void pelzak_page_pad_button(int button, int down) {
    if (pelzak::web::the_host != nullptr) pelzak::web::the_host->on_pad_button(button, down != 0);
}

EMSCRIPTEN_KEEPALIVE void pelzak_page_pad_axis(int axis, double value) {
    if (pelzak::web::the_host != nullptr) pelzak::web::the_host->on_pad_axis(axis, value);
}

EMSCRIPTEN_KEEPALIVE void pelzak_page_pads(int count) {
    if (pelzak::web::the_host != nullptr) pelzak::web::the_host->on_pad_count(count);
}

EMSCRIPTEN_KEEPALIVE const double* pelzak_page_pad_view() {
    static double view[4];
    view[0] = 0;
    view[1] = 0;
    view[2] = 0;
    view[3] = -1;
    if (pelzak::web::the_host == nullptr) return view;
    if (const pelzak::LetterChooser* chooser = pelzak::web::the_host->pad_chooser()) {
        view[0] = 1;
        view[1] = chooser->row();
        view[2] = chooser->column();
    }
    if (const auto repeat = pelzak::web::the_host->pad_repeat_us())
        view[3] = static_cast<double>(*repeat) / 1000.0;
    return view;
}

EMSCRIPTEN_KEEPALIVE const char* pelzak_page_chooser_rows() {
    static const std::string rows = [] {
        std::string text;
        for (int row = 0; row < pelzak::LetterChooser::rows; ++row) {
            if (row > 0) text += '\n';
            text += pelzak::cp852::to_utf8(pelzak::LetterChooser::row_codes(row));
        }
        return text;
    }();
    return rows.c_str();
}
}
