// The player's PC under the platform: a steady clock, the window with its keyboard and mouse,
// the sound device for the speaker, and the terminal as the text screen.
#pragma once

#include <SDL_events.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "host_kit/host_kit.h"
#include "host_kit/idle_policy.h"
#include "host_kit/player_language.h"
#include "hosts/window/display_problem.h"
#include "hosts/window/host_keys.h"
#include "hosts/window/player_overlay.h"
#include "hosts/window/replay_player.h"
#include "hosts/window/sdl_audio.h"
#include "hosts/window/sdl_gamepad.h"
#include "hosts/window/sdl_key_translator.h"
#include "hosts/window/sdl_video.h"
#include "hosts/window/signal_watch.h"
#include "hosts/window/state_channel.h"
#include "hosts/window/steady_clock.h"

namespace pelzak::sdl {

// SDL's settings that must be made before any part of it starts, and its end after all of them.
struct SdlLibrary {
    SdlLibrary();
    ~SdlLibrary();
    SdlLibrary(const SdlLibrary&) = delete;
    SdlLibrary& operator=(const SdlLibrary&) = delete;
};

// What the player chose for the window and the sound (the command line over the remembered
// config).
// A seam for measurements (bench/): told of each frame presented and of each return from away.
// The program sets none.
class FrameWatch {
  public:
    virtual ~FrameWatch() = default;
    // A frame was done at done_us, showing the screen at generation (above 1: a drawing).
    virtual void frame_done(std::int64_t done_us, std::uint64_t generation) = 0;
    // The window came back from away at now_us.
    virtual void came_back(std::int64_t now_us) = 0;
};

struct HostOptions {
    WindowPlacement window;
    AudioChoice audio;
    // While the window is unfocused or minimized the program's clock stands still.
    bool pause_when_away = true;
    // What the start does not need for its first picture (the game folder's lock): run once,
    // after the first frame and before the first event is handled, the first wait, the first
    // text or a failed window, whichever comes first.
    std::function<void()> after_first_frame;
    FrameWatch* frame_watch = nullptr;
    // A replay's playback, whose input ends at this time of its clock: the player's keys drive
    // the program's clock (replay_player.h) and the strip shows it. None: a game.
    std::optional<std::int64_t> playback_length_us;
};

class SdlHost final : public HostKit {
  public:
    explicit SdlHost(const HostOptions& options = {});
    ~SdlHost() override;

    std::int64_t now_us() override;
    void poll(bool idle) override;
    void wait_until(std::int64_t deadline_us) override;
    bool open_display() override;
    void close_display() override;
    void speaker(bool on, std::uint16_t divisor) override;
    void text_out(std::string_view bytes) override;

    // Where the window was, as the run left it (the start's placement where none opened).
    WindowPlacement window_placement();
    // Why no window could be opened, where it could not.
    const DisplayProblem& display_problem() const { return display_problem_; }
    // Whether the player closed the window or the process was asked to end: nothing may then
    // wait for the player.
    bool close_requested() const { return close_requested_; }
    // The loudness and the mute as the sound keys left them, for the next start.
    SoundSetting sound_setting() const { return host_keys_.sound(); }

    // A playback's run begins (again): its clock at 0, at full speed up to a time sought.
    void begin_run();
    // The playback's run was ended (status 0) to be played again for a seek.
    bool restarting() const { return player_ && player_->clock().restarting(); }
    // Where the playback's run is: the hand-over point it has reached (empty: none to follow).
    void follow_handovers(std::function<std::uint64_t()> handover) {
        handover_ = std::move(handover);
    }

  private:
    // Starts the threads that watch the signals and open the sound device: once the first frame
    // is shown, or before the program first waits; until then the window's start has the
    // process to itself.
    void start_watchers();
    // Runs after_first_frame, the first time only.
    void settle_start();
    bool pump();
    // Blocks until an event, a signal or time_us (INT64_MAX: no end) and handles what came.
    void block_until(std::int64_t time_us);
    // While away, waits for the window to come back (or a close, or a signal).
    void stay_while_away();
    void set_away(bool focus_lost, bool minimized);
    void handle(const SDL_Event& event);
    void move_pointer(int window_x, int window_y);
    void set_button(std::uint8_t button, bool down);
    // Presents the screen if it changed and about a refresh has passed since the last frame; not
    // when the frame would run past deadline_us.
    void present_if_due(std::int64_t now, std::int64_t deadline_us);
    bool screen_changed() const;
    // How the next frame should show the arrow, as the video would show it now.
    ArrowShown arrow_wanted() const;
    // When a frame held back for the refresh may be presented; INT64_MAX when none waits.
    std::int64_t present_due(std::int64_t now, std::int64_t deadline_us) const;
    // Tells a test that watches that the window shows the program's screen and the program
    // waits for input: once each time it settles after a frame or an event.
    void report_waiting();
    // Waits until the real clock reaches deadline_us, taking events and showing frames; a
    // playback's wait ends early when the player acts.
    void wait_real_until(std::int64_t deadline_us);

    // The replay player's side of a poll and a wait.
    void play_poll();
    void play_wait(std::int64_t deadline_us);
    // Where the run is, for the player's step.
    void follow_run();
    // While the player holds the clock still: the picture shown, the keys taken, until the
    // player acts or the playback is stopped.
    void hold_still();
    // The player's keys and clicks; whether the event was the player's.
    bool player_key_down(const SDL_KeyboardEvent& key);
    bool player_click(int window_x, int window_y);
    void player_acts();
    // The speaker as the program left it, heard only where the player's clock lets it.
    void send_speaker();
    // The frame to show: the game's screen, the letter chooser and the player's strip over it.
    const Screen& frame_to_show();
    // Without a playback there is no strip: a game's polls ask without a call.
    bool player_strip_stale() const { return player_ && playback_strip_stale(); }
    bool playback_strip_stale() const;
    std::int64_t player_wake_us(std::int64_t now) const;

    SdlLibrary library_;
    HostOptions options_;
    SteadyClock clock_;
    SignalWatch signals_;
    SdlAudio audio_;
    std::unique_ptr<SdlVideo> video_;
    SdlKeyTranslator keys_;
    SdlGamepads pads_;
    HostKeys host_keys_;  // F8, F9, F10, F12

    bool closing_ = false;
    bool close_requested_ = false;
    std::int64_t last_pump_us_ = -1'000'000;
    QuietPolls quiet_polls_;

    // Away: the window lost the focus or was minimized; the clock stands still meanwhile.
    bool focus_lost_ = false;
    bool minimized_ = false;
    bool away_ = false;
    WindowPlacement placement_;
    DisplayProblem display_problem_;
    Language language_;  // of the window's title

    // What the window shows.
    bool window_dirty_ = true;  // exposed, resized: the frame must be drawn again
    std::uint64_t shown_generation_ = 0;
    bool shown_anything_ = false;
    ArrowShown shown_arrow_;
    // The player's last move was over the picture, off its borders.
    bool pointer_on_picture_ = false;
    // arrow_wanted's last answer and what it was worked out from: a program that waits asks
    // after every poll, mostly with nothing changed.
    struct ArrowAsked {
        PointerView pointer;
        bool at_player = false;
        bool on_picture = false;
        bool cursor_usable = false;
        bool operator==(const ArrowAsked&) const = default;
    };
    mutable ArrowAsked arrow_asked_;
    mutable ArrowShown arrow_answer_ = arrow_shown({}, false);
    std::int64_t last_present_us_ = -1'000'000;
    std::int64_t present_cost_us_ = 0;
    std::int64_t frame_spacing_us_ = 15'000;  // the least time from one frame to the next
    std::uint64_t frames_presented_ = 0;

    StateChannel state_;
    bool waiting_reported_ = false;  // since the last frame, event or input

    // A replay's playback only.
    std::optional<ReplayPlayer> player_;
    PlayerOverlay player_overlay_;
    std::function<std::uint64_t()> handover_;
    bool player_acted_ = false;  // since a rest or a hold began: it ends early
    bool stop_asked_ = false;    // Esc: the playback ends at the program's next call
    bool held_reported_ = false;
    bool speaker_on_ = false;
    std::uint16_t speaker_divisor_ = 0;
};

}  // namespace pelzak::sdl
