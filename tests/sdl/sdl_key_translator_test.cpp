// The whole keyboard mapping: SDL's events, built as SDL delivers them (a key press, then the
// text it typed, if any), in; what the PC's keyboard would have queued out.
#include "hosts/window/sdl_key_translator.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace pelzak::sdl {
namespace {

// Builds a key press as the translator would receive it. The place on the keyboard (scancode) and
// the letter the layout puts there (sym) are separate, so a case can make them disagree:
// SDL_SCANCODE_Q with SDLK_a and Ctrl expects "1/16", the code from the letter a and the scan code
// from Q's place.
SDL_Event press(SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    // Nonzero marks the repeat of a held key. A held S must still give a second "115/31", but a
    // held Alt+Enter must not switch the screen back, so alt_enter_held expects a single "full".
    e.key.repeat = repeat;
    e.key.keysym.scancode = scancode;
    e.key.keysym.sym = sym;
    // Cases such as ctrl_a send no press of Ctrl itself, so within the events this field alone
    // tells that it is down.
    e.key.keysym.mod = mod;
    return e;
}

// Builds the text event that follows a key press. The text is UTF-8, so one character may take
// several bytes, and one event may carry several characters.
SDL_Event typed(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // Longer text is cut at one byte less than SDL's buffer, without a word. The longest text in
    // the cases is nine Polish letters of two bytes each, 18 bytes, which fits; strncpy fills the
    // rest of the copied range with zeros.
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    return e;
}

// What came out, written short: "97/30" a key, "break" a Ctrl-Break, "full" the full-screen key,
// "mute", "quieter", "louder" and "shot" the sound's and the screenshot's keys.
std::string translate(const std::vector<SDL_Event>& events) {
    SdlKeyTranslator keys;
    std::string result;
    for (const SDL_Event& e : events) {
        KeyOutput out;
        keys.feed(e, out);
        for (const InputEvent& k : out.events) {
            if (!result.empty()) result += ' ';
            if (k.kind == InputEvent::Kind::ctrl_break) {
                result += "break";
            } else {
                result += std::to_string(k.code) + "/" + std::to_string(k.scan);
            }
        }
        if (out.toggle_fullscreen) result += result.empty() ? "full" : " full";
        if (out.host_key != WindowKeyAction::to_program) {
            const char* name = out.host_key == WindowKeyAction::toggle_mute   ? "mute"
                               : out.host_key == WindowKeyAction::volume_down ? "quieter"
                               : out.host_key == WindowKeyAction::volume_up   ? "louder"
                                                                              : "shot";
            result += result.empty() ? name : std::string(" ") + name;
        }
    }
    return result;
}

// One sequence of events and the text translate() must make of it. The name becomes part of the
// test's name, so it must be unique and keep to letters, digits and underscores.
struct Case {
    const char* name;
    std::vector<SDL_Event> events;
    // An empty string means that nothing may come out, neither a key nor a break nor a full-screen
    // request.
    const char* queued;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class KeyMapping : public ::testing::TestWithParam<Case> {};

TEST_P(KeyMapping, QueuesWhatThePcQueued) {
    EXPECT_EQ(translate(GetParam().events), GetParam().queued);
}

// The left-hand keys stand for Shift, Ctrl and Alt; the cases that need the right Ctrl name
// KMOD_RCTRL themselves.
constexpr Uint16 shift = KMOD_LSHIFT;
constexpr Uint16 ctrl = KMOD_LCTRL;
constexpr Uint16 alt = KMOD_LALT;
// The right Alt must stay apart from the left one: with A and its text, altgr gives the typed
// letter, "165/30", while alt gives "0/30" and the text is dropped.
constexpr Uint16 altgr = KMOD_RALT;
// Num Lock is a state, not a held key. It decides what the keypad's 8 gives: "0/72" as a cursor
// key without it, "56/72" from the text with it.
constexpr Uint16 num = KMOD_NUM;

const Case cases[] = {
    // Characters come with the text SDL sends after their key, with that key's scan code.
    {"letter", {press(SDL_SCANCODE_A, SDLK_a), typed("a")}, "97/30"},
    {"capital_letter", {press(SDL_SCANCODE_A, SDLK_a, shift), typed("A")}, "65/30"},
    {"digit", {press(SDL_SCANCODE_7, SDLK_7), typed("7")}, "55/8"},
    {"shifted_digit", {press(SDL_SCANCODE_1, SDLK_1, shift), typed("!")}, "33/2"},
    {"space", {press(SDL_SCANCODE_SPACE, SDLK_SPACE), typed(" ")}, "32/57"},
    {"punctuation", {press(SDL_SCANCODE_SEMICOLON, SDLK_SEMICOLON), typed(";")}, "59/39"},
    {"key_repeat",
     {press(SDL_SCANCODE_S, SDLK_s), typed("s"), press(SDL_SCANCODE_S, SDLK_s, 0, 1), typed("s")},
     "115/31 115/31"},
    {"two_characters_in_one_text", {typed("ab")}, "97/30 98/48"},
    // Polish letters with AltGr, in code page 852: never Alt+letter, never Ctrl+letter.
    {"altgr_a", {press(SDL_SCANCODE_A, SDLK_a, altgr), typed("\xC4\x85")}, "165/30"},
    {"altgr_shift_a", {press(SDL_SCANCODE_A, SDLK_a, altgr | shift), typed("\xC4\x84")}, "164/30"},
    {"altgr_as_mode_key", {press(SDL_SCANCODE_Z, SDLK_z, KMOD_MODE), typed("\xC5\xBC")}, "190/44"},
    {"altgr_with_ctrl", {press(SDL_SCANCODE_A, SDLK_a, ctrl | altgr), typed("\xC4\x85")}, "165/30"},
    {"altgr_c_is_no_break",
     {press(SDL_SCANCODE_C, SDLK_c, ctrl | altgr), typed("\xC4\x87")},
     "134/46"},
    {"polish_small_letters",
     {typed("\xC4\x85\xC4\x87\xC4\x99\xC5\x82\xC5\x84\xC3\xB3\xC5\x9B\xC5\xBA\xC5\xBC")},
     "165/0 134/0 169/0 136/0 228/0 162/0 152/0 171/0 190/0"},
    {"polish_capital_letters",
     {typed("\xC4\x84\xC4\x86\xC4\x98\xC5\x81\xC5\x83\xC3\x93\xC5\x9A\xC5\xB9\xC5\xBB")},
     "164/0 143/0 168/0 157/0 227/0 224/0 151/0 141/0 189/0"},
    // A dead key types nothing; the letter after it brings the composed character.
    {"dead_key",
     {press(SDL_SCANCODE_EQUALS, SDLK_UNKNOWN), press(SDL_SCANCODE_O, SDLK_o), typed("\xC3\xB3")},
     "162/24"},
    {"failed_composition",
     {press(SDL_SCANCODE_EQUALS, SDLK_UNKNOWN), press(SDL_SCANCODE_X, SDLK_x), typed("x")},
     "120/45"},
    {"text_without_a_key", {typed("q")}, "113/16"},
    {"text_without_a_key_after_esc",
     {press(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE), typed("\xC5\xBC")},
     "27/1 190/0"},
    {"character_outside_code_page",
     {press(SDL_SCANCODE_E, SDLK_e, altgr), typed("\xE2\x82\xAC")},
     ""},
    {"malformed_text",
     {typed("\xC4"), typed("\xFF"
                           "b")},
     "98/48"},
    {"modifiers_alone",
     {press(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT), press(SDL_SCANCODE_LCTRL, SDLK_LCTRL, ctrl),
      press(SDL_SCANCODE_RALT, SDLK_RALT, altgr)},
     ""},
    {"shift_between_key_and_text",
     {press(SDL_SCANCODE_A, SDLK_a), press(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT), typed("a")},
     "97/30"},
    // Keys with codes of their own.
    {"enter", {press(SDL_SCANCODE_RETURN, SDLK_RETURN)}, "13/28"},
    {"keypad_enter", {press(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER)}, "13/28"},
    {"ctrl_enter", {press(SDL_SCANCODE_RETURN, SDLK_RETURN, ctrl)}, "10/28"},
    {"esc", {press(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE)}, "27/1"},
    {"backspace", {press(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE)}, "8/14"},
    {"ctrl_backspace", {press(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, ctrl)}, "127/14"},
    {"tab", {press(SDL_SCANCODE_TAB, SDLK_TAB)}, "9/15"},
    {"shift_tab", {press(SDL_SCANCODE_TAB, SDLK_TAB, shift)}, "0/15"},
    {"cursor_keys",
     {press(SDL_SCANCODE_UP, SDLK_UP), press(SDL_SCANCODE_DOWN, SDLK_DOWN),
      press(SDL_SCANCODE_LEFT, SDLK_LEFT), press(SDL_SCANCODE_RIGHT, SDLK_RIGHT)},
     "0/72 0/80 0/75 0/77"},
    {"shifted_cursor_key", {press(SDL_SCANCODE_UP, SDLK_UP, shift)}, "0/72"},
    {"home_end_pages",
     {press(SDL_SCANCODE_HOME, SDLK_HOME), press(SDL_SCANCODE_END, SDLK_END),
      press(SDL_SCANCODE_PAGEUP, SDLK_PAGEUP), press(SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN)},
     "0/71 0/79 0/73 0/81"},
    {"ins_del",
     {press(SDL_SCANCODE_INSERT, SDLK_INSERT), press(SDL_SCANCODE_DELETE, SDLK_DELETE)},
     "0/82 0/83"},
    {"ctrl_cursor_keys",
     {press(SDL_SCANCODE_LEFT, SDLK_LEFT, ctrl), press(SDL_SCANCODE_RIGHT, SDLK_RIGHT, ctrl),
      press(SDL_SCANCODE_HOME, SDLK_HOME, ctrl)},
     "0/115 0/116 0/119"},
    {"function_keys",
     {press(SDL_SCANCODE_F1, SDLK_F1), press(SDL_SCANCODE_F5, SDLK_F5),
      press(SDL_SCANCODE_F7, SDLK_F7)},
     "0/59 0/63 0/65"},
    {"shifted_function_keys",
     {press(SDL_SCANCODE_F1, SDLK_F1, shift), press(SDL_SCANCODE_F1, SDLK_F1, ctrl),
      press(SDL_SCANCODE_F4, SDLK_F4, alt), press(SDL_SCANCODE_F12, SDLK_F12, alt)},
     "0/84 0/94 0/107 0/140"},
    {"keypad_without_num_lock",
     {press(SDL_SCANCODE_KP_8, SDLK_KP_8), press(SDL_SCANCODE_KP_1, SDLK_KP_1),
      press(SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD)},
     "0/72 0/79 0/83"},
    {"keypad_4_without_num_lock_is_left", {press(SDL_SCANCODE_KP_4, SDLK_KP_4)}, "0/75"},
    {"keypad_with_num_lock",
     {press(SDL_SCANCODE_KP_8, SDLK_KP_8, num), typed("8"),
      press(SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, num), typed("+")},
     "56/72 43/78"},
    {"num_lock_with_cursor_block", {press(SDL_SCANCODE_UP, SDLK_UP, num)}, "0/72"},
    // Ctrl with letters: 1 to 26, by the letter the layout puts on the key.
    {"ctrl_a", {press(SDL_SCANCODE_A, SDLK_a, ctrl)}, "1/30"},
    {"ctrl_z", {press(SDL_SCANCODE_Z, SDLK_z, ctrl)}, "26/44"},
    {"right_ctrl_m", {press(SDL_SCANCODE_M, SDLK_m, KMOD_RCTRL)}, "13/50"},
    {"ctrl_letter_on_other_layout", {press(SDL_SCANCODE_Q, SDLK_a, ctrl)}, "1/16"},
    {"ctrl_shift_letter", {press(SDL_SCANCODE_D, SDLK_d, ctrl | shift)}, "4/32"},
    {"ctrl_bracket", {press(SDL_SCANCODE_LEFTBRACKET, SDLK_LEFTBRACKET, ctrl)}, "27/26"},
    {"ctrl_digit_types_nothing", {press(SDL_SCANCODE_1, SDLK_1, ctrl), typed("1")}, ""},
    // Alt with letters and digits: 0 and the scan code; the text X11 sends after them is dropped.
    {"alt_x", {press(SDL_SCANCODE_X, SDLK_x, alt), typed("x")}, "0/45"},
    {"alt_shift_x", {press(SDL_SCANCODE_X, SDLK_x, alt | shift), typed("X")}, "0/45"},
    {"alt_a_then_a",
     {press(SDL_SCANCODE_A, SDLK_a, alt), typed("a"), press(SDL_SCANCODE_A, SDLK_a), typed("a")},
     "0/30 97/30"},
    {"alt_digits",
     {press(SDL_SCANCODE_1, SDLK_1, alt), typed("1"), press(SDL_SCANCODE_0, SDLK_0, alt),
      typed("0")},
     "0/120 0/129"},
    {"alt_esc", {press(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, alt)}, "0/1"},
    {"alt_without_text_then_text",
     {press(SDL_SCANCODE_X, SDLK_x, alt), press(SDL_SCANCODE_Y, SDLK_y), typed("y")},
     "0/45 121/21"},
    // Ctrl-Break and Ctrl+C end the program at the next key read.
    {"ctrl_break", {press(SDL_SCANCODE_PAUSE, SDLK_PAUSE, ctrl)}, "break"},
    {"right_ctrl_break", {press(SDL_SCANCODE_PAUSE, SDLK_PAUSE, KMOD_RCTRL)}, "break"},
    {"ctrl_c", {press(SDL_SCANCODE_C, SDLK_c, ctrl), typed("c")}, "break"},
    {"pause_alone", {press(SDL_SCANCODE_PAUSE, SDLK_PAUSE)}, ""},
    // F11 and Alt+Enter are the window's: full screen and back, never a key for the program.
    // Held down, they switch once.
    {"f11", {press(SDL_SCANCODE_F11, SDLK_F11)}, "full"},
    {"f11_held",
     {press(SDL_SCANCODE_F11, SDLK_F11), press(SDL_SCANCODE_F11, SDLK_F11, 0, 1)},
     "full"},
    {"shift_f11", {press(SDL_SCANCODE_F11, SDLK_F11, shift)}, "full"},
    {"alt_enter", {press(SDL_SCANCODE_RETURN, SDLK_RETURN, alt), typed("\r")}, "full"},
    {"alt_enter_held",
     {press(SDL_SCANCODE_RETURN, SDLK_RETURN, alt),
      press(SDL_SCANCODE_RETURN, SDLK_RETURN, alt, 1)},
     "full"},
    {"shift_alt_enter", {press(SDL_SCANCODE_RETURN, SDLK_RETURN, alt | shift)}, "full"},
    // AltGr+Enter is a plain Enter for the program (AltGr with SDL's added Ctrl too).
    {"altgr_enter", {press(SDL_SCANCODE_RETURN, SDLK_RETURN, altgr)}, "13/28"},
    {"altgr_as_mode_key_enter", {press(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_MODE)}, "13/28"},
    {"ctrl_altgr_enter", {press(SDL_SCANCODE_RETURN, SDLK_RETURN, ctrl | altgr)}, "13/28"},
    // With Ctrl or the logo key they are the system's: they go on as the PC's keyboard gives
    // them (which has no Ctrl+Alt+Enter, and no logo key). Alt+F11 is the program's, as is the
    // keypad's Enter with Alt.
    {"ctrl_f11", {press(SDL_SCANCODE_F11, SDLK_F11, ctrl)}, "0/137"},
    {"alt_f11", {press(SDL_SCANCODE_F11, SDLK_F11, alt)}, "0/139"},
    {"logo_f11", {press(SDL_SCANCODE_F11, SDLK_F11, KMOD_LGUI)}, "0/133"},
    {"ctrl_alt_enter", {press(SDL_SCANCODE_RETURN, SDLK_RETURN, ctrl | alt)}, ""},
    {"logo_alt_enter", {press(SDL_SCANCODE_RETURN, SDLK_RETURN, alt | KMOD_RGUI)}, ""},
    {"keypad_enter_with_alt", {press(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, alt)}, "0/166"},
    // F8, F9, F10 and F12 are the window's too: the sound and the screenshot. Held down, the
    // volume steps repeat; the mute and the screenshot come once a press.
    {"f8_f9_f10_f12",
     {press(SDL_SCANCODE_F8, SDLK_F8), press(SDL_SCANCODE_F9, SDLK_F9),
      press(SDL_SCANCODE_F10, SDLK_F10, shift), press(SDL_SCANCODE_F12, SDLK_F12)},
     "mute quieter louder shot"},
    {"held_volume_steps_repeat",
     {press(SDL_SCANCODE_F10, SDLK_F10), press(SDL_SCANCODE_F10, SDLK_F10, 0, 1),
      press(SDL_SCANCODE_F9, SDLK_F9), press(SDL_SCANCODE_F9, SDLK_F9, 0, 1)},
     "louder louder quieter quieter"},
    {"held_mute_and_screenshot_once",
     {press(SDL_SCANCODE_F8, SDLK_F8), press(SDL_SCANCODE_F8, SDLK_F8, 0, 1),
      press(SDL_SCANCODE_F12, SDLK_F12), press(SDL_SCANCODE_F12, SDLK_F12, 0, 1)},
     "mute shot"},
    // With Ctrl or Alt they are the program's, as the PC gave them.
    {"ctrl_f8_alt_f12",
     {press(SDL_SCANCODE_F8, SDLK_F8, ctrl), press(SDL_SCANCODE_F12, SDLK_F12, alt)},
     "0/101 0/140"},
};

// Each row becomes a test of its own, named after its case, so a failure names the row and the
// other rows still run.
INSTANTIATE_TEST_SUITE_P(Keys, KeyMapping, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Each key that types characters gives the PC's scan code of its place, whatever it types.
TEST(KeyPlaces, EveryCharacterKeyGivesTheScanCodeOfItsPlace) {
    struct Place {
        SDL_Scancode scancode;
        int scan;
    };
    // Only the last row expects 45, the scan code of x. A translator that took the scan code from
    // the typed character instead of the key would therefore fail in all the other rows. Different
    // keys may share a number: the slash and the keypad's divide both give 53.
    const Place places[] = {
        {SDL_SCANCODE_GRAVE, 41},
        {SDL_SCANCODE_0, 11},
        {SDL_SCANCODE_MINUS, 12},
        {SDL_SCANCODE_EQUALS, 13},
        {SDL_SCANCODE_P, 25},
        {SDL_SCANCODE_LEFTBRACKET, 26},
        {SDL_SCANCODE_RIGHTBRACKET, 27},
        {SDL_SCANCODE_SEMICOLON, 39},
        {SDL_SCANCODE_APOSTROPHE, 40},
        {SDL_SCANCODE_BACKSLASH, 43},
        {SDL_SCANCODE_NONUSHASH, 43},
        {SDL_SCANCODE_M, 50},
        {SDL_SCANCODE_COMMA, 51},
        {SDL_SCANCODE_PERIOD, 52},
        {SDL_SCANCODE_SLASH, 53},
        {SDL_SCANCODE_NONUSBACKSLASH, 86},
        {SDL_SCANCODE_KP_DIVIDE, 53},
        {SDL_SCANCODE_KP_MULTIPLY, 55},
        {SDL_SCANCODE_KP_MINUS, 74},
        {SDL_SCANCODE_KP_PLUS, 78},
        {SDL_SCANCODE_KP_7, 71},
        {SDL_SCANCODE_KP_5, 76},
        {SDL_SCANCODE_KP_3, 81},
        {SDL_SCANCODE_KP_0, 82},
        {SDL_SCANCODE_KP_PERIOD, 83},
        {SDL_SCANCODE_F13, 45},  // no such key on the PC: x's own
    };
    for (const Place& p : places) {
        // Every key types the same x, code 120, so only the scan code varies. Num Lock is on for
        // all of them because the keypad's digits and period would otherwise act as cursor keys:
        // the keypad's 3 must give "120/81" here.
        EXPECT_EQ(translate({press(p.scancode, SDLK_x, num), typed("x")}),
                  "120/" + std::to_string(p.scan))
            << SDL_GetScancodeName(p.scancode);
    }
}

}  // namespace
}  // namespace pelzak::sdl
