// The keys that belong to the window, not to the program: one rule for every host, so that the
// window and the page take the same keys. A host asks before it hands a key to the program.
#pragma once

namespace pelzak {

// The keys the rule looks at; a host names every other key `other`.
enum class RuleKey { f8, f9, f10, f11, f12, enter, other };

// The modifiers held with the key. AltGr is the right Alt (some systems add a Ctrl to it);
// `alt` is the left Alt alone.
struct RuleModifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool altgr = false;
    bool logo = false;  // the Windows or Command key
};

enum class WindowKeyAction {
    to_program,         // the program gets the key as the keyboard gave it
    toggle_fullscreen,  // the window switches between window and full screen; the program never
                        // sees the key
    typed_enter,        // the program gets a plain Enter (AltGr+Enter types one, as on a PC
                        // whose AltGr the program does not know)
    toggle_mute,        // the sound goes silent or comes back
    volume_down,        // the sound a step quieter
    volume_up,          // the sound a step louder
    screenshot,         // the picture is saved as a PNG file
};

// F11 and Alt+Enter switch full screen; the two never reach the program. With Ctrl or the logo
// key held they are the system's or the desktop's, and go on as the keyboard gave them.
// F8 mutes, F9 and F10 make the sound quieter and louder, F12 saves the picture: no screen of
// the program acts on a function key, none types a character, and a browser leaves all four
// to the page. With any modifier but Shift they go on as the keyboard gave them (Alt+F-keys
// and Ctrl+F-keys are often the desktop's).
constexpr WindowKeyAction window_key_action(RuleKey key, RuleModifiers m) {
    if (key == RuleKey::other || m.ctrl || m.logo) return WindowKeyAction::to_program;
    if (key == RuleKey::f8 || key == RuleKey::f9 || key == RuleKey::f10 || key == RuleKey::f12) {
        if (m.alt || m.altgr) return WindowKeyAction::to_program;
        switch (key) {
            case RuleKey::f8:
                return WindowKeyAction::toggle_mute;
            case RuleKey::f9:
                return WindowKeyAction::volume_down;
            case RuleKey::f10:
                return WindowKeyAction::volume_up;
            default:
                return WindowKeyAction::screenshot;
        }
    }
    if (key == RuleKey::f11) {
        return m.alt || m.altgr ? WindowKeyAction::to_program : WindowKeyAction::toggle_fullscreen;
    }
    if (m.altgr) return WindowKeyAction::typed_enter;
    if (m.alt) return WindowKeyAction::toggle_fullscreen;
    return WindowKeyAction::to_program;
}

}  // namespace pelzak
