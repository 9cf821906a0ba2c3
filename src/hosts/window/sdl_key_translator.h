// SDL's keyboard events as the PC's keyboard would have queued them: SDL_KEYDOWN and
// SDL_TEXTINPUT in, key codes (or a Ctrl-Break) out. Pure: no SDL calls, no clock, so that a test
// can feed it events exactly as SDL delivers them.
#pragma once

#include <SDL_events.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "host_kit/host.h"
#include "host_kit/window_keys.h"

namespace pelzak::sdl {

struct KeyOutput {
    std::vector<InputEvent> events;
    // F11 or Alt+Enter: the window's own key (window_keys.h), not the program's.
    bool toggle_fullscreen = false;
    // F8, F9, F10 or F12: the sound's or the screenshot's key (window_keys.h), which the host
    // acts on; to_program where none came. Held down, only the volume steps repeat.
    WindowKeyAction host_key = WindowKeyAction::to_program;
};

class SdlKeyTranslator {
  public:
    // Takes one SDL event; what the PC would have queued for it is added to out. Events other
    // than key presses and text are ignored.
    void feed(const SDL_Event& event, KeyOutput& out);

  private:
    void key_down(const SDL_KeyboardEvent& key, KeyOutput& out);
    void text(const SDL_TextInputEvent& text, KeyOutput& out);
    void deliver(KeyOutput& out, std::uint8_t code, std::uint8_t scan);

    // A character key waits for the text that SDL sends after it; its scan code goes with it.
    std::optional<std::uint8_t> held_scan_;
    // A key delivered as an Alt or Ctrl code: the text that SDL may send after it is not typed.
    bool drop_next_text_ = false;
};

}  // namespace pelzak::sdl
