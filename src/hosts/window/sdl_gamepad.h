// The window's game pads: SDL's game controllers (its mapping database, and the player's own
// mappings in SDL_GAMECONTROLLERCONFIG, which SDL reads when the part starts), opened as they are
// plugged in and closed as they go, their buttons and left stick through the pad's rule into the
// host's input queue as the keys a keyboard would have given. Every pad plays as the one player.
#pragma once

#include <SDL_events.h>
#include <SDL_gamecontroller.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "host_kit/host.h"
#include "host_kit/input_queue.h"
#include "host_kit/pad_rule.h"
#include "hosts/window/letter_chooser_drawing.h"

namespace pelzak::sdl {

class SdlGamepads {
  public:
    SdlGamepads() = default;
    ~SdlGamepads();
    SdlGamepads(const SdlGamepads&) = delete;
    SdlGamepads& operator=(const SdlGamepads&) = delete;

    // Starts SDL's game controllers, once; the pads already plugged in come as added events.
    // SDL looks at the pads only when update() asks it to: left to itself, SDL 2.26 polls its
    // event queue every millisecond while a joystick is open, instead of resting in the display's
    // wait.
    void start();
    // Has SDL look at the pads (and for pads plugged in or pulled out), so that what changed
    // comes as events; the host calls it at every pump.
    void update(std::int64_t now_us);
    // When the pads want their next look, for the host's waits: a pad's report interval after
    // the last while a pad is open, INT64_MAX while none is.
    std::int64_t next_update_us() const;
    // Takes a pad's event (added, removed, a button, the left stick); any other is left alone.
    void handle(const SDL_Event& event, std::int64_t now_us, InputQueue& input);
    // The repeats of a held direction due by now_us.
    void advance(std::int64_t now_us, InputQueue& input);
    // When a held direction repeats next, for the host's waits; INT64_MAX when none is held.
    std::int64_t next_repeat_us() const;
    std::size_t open_count() const { return pads_.size(); }

    // What the window shows for the game's screen, with the letter chooser over it while open.
    const Screen& frame(const Screen& game) { return overlay_.frame(game, rule_); }
    // The chooser changed since the last frame: the next one is drawn whole.
    bool frame_stale() const { return overlay_.stale(rule_); }

  private:
    struct Close {
        void operator()(SDL_GameController* pad) const { SDL_GameControllerClose(pad); }
    };
    using Pad = std::unique_ptr<SDL_GameController, Close>;

    void added(int device_index);
    void removed(SDL_JoystickID id);
    void push(const PadRule::Keys& keys, InputQueue& input);

    bool tried_ = false;
    std::int64_t last_update_us_ = INT64_MIN / 2;
    bool started_ = false;
    std::vector<Pad> pads_;
    PadRule rule_;
    ChooserOverlay overlay_;
};

}  // namespace pelzak::sdl
