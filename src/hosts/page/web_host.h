// The browser under the platform: the page's clock, keys and mouse through the HTML5 events, the
// canvas for the screen, Web Audio for the speaker, the page itself as the text screen, and the
// settings file kept in the browser's persistent store. The program's loops run as they are:
// built with Asyncify, a wait or a run of idle polls hands control back to the browser.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "host_kit/host_kit.h"
#include "host_kit/idle_policy.h"
#include "hosts/page/browser_key_translator.h"
#include "hosts/page/canvas_picture.h"
#include "hosts/page/stored_file.h"

namespace pelzak::web {

struct WebConfig {
    std::string stored_file = "pelzak.ini";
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
    void on_focus_lost() { keys_.release_all(); }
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

  private:
    void push(const InputEvent& event);
    // Hands control to the browser: the picture first, then up to ms milliseconds of rest.
    void yield_to_browser(int ms, bool wake_on_input);
    void present();
    // A keep asked for is done here, in the program's own run.
    void serve_keep();
    // Rests while the clock stands still, until it goes on or a close or keep is asked for.
    void stay_while_paused();
    // What must end a wait at once: a close, or a keep that waits to be served.
    bool must_wake() const { return keep_asked_ || input_.close_waiting(); }

    WebConfig config_;
    StoredFile stored_;
    BrowserKeyTranslator keys_;
    CanvasPicture picture_;
    double start_ms_ = 0;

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

    QuietPolls idle_polls_;
    std::int64_t last_yield_us_ = 0;
};

}  // namespace pelzak::web
