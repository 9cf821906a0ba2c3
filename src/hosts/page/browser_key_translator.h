// The browser's key presses as the PC's keyboard would have queued them: KeyboardEvent.key and
// .code with the modifier flags in, a key code (or a Ctrl-Break) out. No browser calls, so that
// the page's own test drives it with real key events.
#pragma once

#include <optional>
#include <string_view>

#include "host_kit/host.h"
#include "host_kit/window_keys.h"

namespace pelzak::web {

struct BrowserKey {
    std::string_view key;   // KeyboardEvent.key: "a", "ą", "Enter", "ArrowUp", "Dead" ...
    std::string_view code;  // KeyboardEvent.code: the key's place, "KeyA", "Numpad8" ...
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
    bool meta = false;
    bool composing = false;  // part of an input method's composition (keyCode 229)
    bool repeat = false;     // the key is held down and repeats
};

struct KeyOutcome {
    std::optional<InputEvent> event;  // what the PC queues, if anything
    bool taken = false;               // the browser must not act on the key itself
    bool toggle_fullscreen = false;   // the page switches full screen (the window's own key)
    // F8, F9, F10 or F12: the page's sound or screenshot key; to_program where none came.
    // Held down, only the volume steps repeat.
    WindowKeyAction host_key = WindowKeyAction::to_program;
};

class BrowserKeyTranslator {
  public:
    KeyOutcome key_down(const BrowserKey& key);
    // A character that arrived as text rather than as a key (an input method, an on-screen
    // keyboard, a paste): the key that types it, through the same table as key_down's.
    KeyOutcome typed(char32_t character) const { return character_key(character, 0); }
    void key_up(const BrowserKey& key);
    // The page lost the focus: no key is held any more.
    void release_all() { alt_graph_held_ = false; }

  private:
    // scan: the key's place, or 0 where the character alone decides it.
    static KeyOutcome character_key(char32_t character, std::uint8_t scan);

    // Right Alt is AltGr on layouts that type letters with it; its keydown comes first.
    bool alt_graph_held_ = false;
};

}  // namespace pelzak::web
