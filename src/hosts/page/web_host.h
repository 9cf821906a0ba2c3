// The browser under the platform: the page's clock, keys and mouse through the HTML5 events, the
// canvas for the screen, Web Audio for the speaker, the page itself as the text screen, and the
// settings file kept in the browser's persistent store. The program's loops run as they are:
// built with Asyncify, a wait or a run of idle polls hands control back to the browser.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "host_kit/host_kit.h"
#include "host_kit/idle_policy.h"
#include "hosts/page/browser_key_translator.h"
#include "hosts/page/canvas_picture.h"
#include "hosts/page/page_pads.h"
#include "hosts/page/stored_file.h"

namespace pelzak::web {

struct WebConfig {
    std::string stored_file = "pelzak.ini";
    // A replay's playback: the program's files are never stored, and the player drives the clock.
    bool playback = false;
    // Called where the host keeps what a close would keep (the page may be ended soon).
    std::function<void()> on_keep;
};

class WebHost final : public HostKit {
  public:
    explicit WebHost(WebConfig config);
    ~WebHost() override;
    WebHost(const WebHost&) = delete;
    WebHost& operator=(const WebHost&) = delete;

    // Puts the stored file in the current directory (its first contents on the first visit).
    bool bring_in_stored_file(std::string_view first_contents) {
        return stored_.bring_in(first_contents);
    }
    // After the run: stores the file if the program changed it since the last look; false when
    // the store refused it.
    bool store_last_changes();
    // The page's end: the text screen's last lines and the exit status instead of the canvas.
    void show_end(int status);

    std::int64_t now_us() override;
    void poll(bool idle) override;
    void wait_until(std::int64_t deadline_us) override;
    void speaker(bool on, std::uint16_t divisor) override;
    // Stores the replaced settings file; a store that refuses it fails the file's close, as a
    // full disk (101) or a failing device (150) would.
    int file_replaced(const std::string& path) override;

    // The browser's events, from the HTML5 callbacks.
    bool on_key_down(const BrowserKey& key);
    void on_key_up(const BrowserKey& key) { keys_.key_up(key); }
    void on_focus_lost() {
        keys_.release_all();
        pads_.release_all();
    }
    void on_pointer(double css_x, double css_y, bool inside);
    void on_buttons(unsigned buttons);
    void on_pointer_leave();
    // What the page passes on (page_calls.h).
    void on_text(char32_t character);
    void on_tap(double css_x, double css_y, unsigned buttons);
    void on_close();
    // The page may be ended soon without a word (a hidden tab): what a close would keep is kept
    // at the program's next poll, and the program goes on.
    void on_keep();
    // The page's clock stops (a hidden tab) or goes on from where it stopped.
    void on_pause(bool paused);
    // The page's game pads (page_pads.h); a playback takes none.
    void on_pad_button(int standard_index, bool down);
    void on_pad_axis(int standard_index, double value);
    void on_pad_count(int pads);
    const LetterChooser* pad_chooser() const { return pads_.chooser(); }
    std::optional<std::int64_t> pad_repeat_us() const { return pads_.next_repeat_us(); }

    // The replay player, only in a playback. rate: the clock's speed (1, 2, 4, 8), 0 for as
    // fast as the machine goes; stopped: the clock stands still until a step or a new rate.
    void set_rate(double rate, bool stopped);
    // While stopped: one hand-over goes through (a poll or a wait, whose deadline is reached).
    void step();
    // Plays from the start again at full speed up to the clock's time_us, then stops there.
    void seek(std::int64_t time_us);
    // A playback's run begins: the clock at 0, at full speed up to a point sought, if any.
    void begin_run();
    // The run was stopped (status 0) to start again for a seek.
    bool restarting() const { return seek_asked_us_.has_value(); }
    // Whether the clock stands still for the player (after a seek, or paused).
    bool player_stopped() const { return stopped(); }

  private:
    void push(const InputEvent& event);
    // Hands the picture to the page as its screenshot key's download.
    void screenshot();
    // Hands control to the browser: the picture first, then up to ms milliseconds of rest.
    void yield_to_browser(int ms, bool wake_on_input);
    void present();
    // A keep asked for is done here, in the program's own run.
    void serve_keep();
    // Rests while the clock stands still, until it goes on or a close or keep is asked for.
    void stay_while_paused();
    // What must end a wait at once: a close, or a keep that waits to be served.
    bool must_wake() const { return keep_asked_ || input_.close_waiting(); }
    // The pads' repeats that are due go into the input.
    void serve_pads();
    void push_pad_keys(const PadRule::Keys& keys);
    // When a rest must end for the pads: the next repeat, and while a pad is there at least
    // every repeat delay, so that a press in a long wait repeats on time.
    std::optional<std::int64_t> pad_wake_us();

    WebConfig config_;
    StoredFile stored_;
    BrowserKeyTranslator keys_;
    PagePads pads_;
    CanvasPicture picture_;

    // A tap in progress: its press and its release still to come.
    enum class TapStep : std::uint8_t { none, press, release };
    struct Tap {
        TapStep step = TapStep::none;
        std::uint8_t buttons = 0;
        QuietPolls polls;  // the program's polls since the last step was handed over
    };
    void follow_tap();
    void advance_tap();
    Tap tap_;

    bool keep_asked_ = false;
    // While the clock stands still: the page's time (ms) at which it stopped.
    std::optional<double> paused_at_ms_;

    // The program's clock: clock_us_ when the page's time was anchor_ms_, going at rate_ since.
    void set_anchor();
    bool fast() const { return rate_ <= 0 || seek_to_us_.has_value(); }
    bool stopped() const { return stopped_ && !seek_to_us_; }
    // A seek reached: the clock stops there and the picture shows it.
    void check_seek();
    // A seek asked for ends the run at once.
    void leave_for_seek() const;
    bool busy_slice_over() const;
    void send_speaker();
    double anchor_ms_ = 0;
    std::int64_t clock_us_ = 0;
    double rate_ = 1;
    bool stopped_ = false;
    bool step_ = false;
    std::optional<std::int64_t> seek_to_us_;
    std::optional<std::int64_t> seek_asked_us_;
    bool speaker_on_ = false;
    std::uint16_t speaker_divisor_ = 0;

    QuietPolls idle_polls_;
    double last_yield_ms_ = 0;
};

}  // namespace pelzak::web
