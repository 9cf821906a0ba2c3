/*
 * Turns the argument list into a CommandLine, or one error line, and writes the help and version
 * texts. One table describes the options: the parser looks each option up there and calls its
 * apply function, which checks the value and stores it, while the help walks the same table for
 * its option list. Arguments are read left to right, operands are set aside, and what depends on
 * several of them is judged after the last one. The first error ends the parse, and its text is in
 * the player's language.
 */
#include "programs/window/command_line.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "programs/window/both_languages.h"
#include "programs/window/hall_client.h"
#include "programs/window/whole_number.h"
#include "runs/replay_link.h"

#ifndef PELZAK_VERSION
// A build may define this as a string literal; without one, --version prints "pelzak unknown".
#define PELZAK_VERSION "unknown"
#endif

namespace pelzak::sdl {

namespace {

using Apply = std::string (*)(CommandLine& c, const std::string& value, Language language);

// One row of the table. A row with a null value_name must have an apply that ignores its value and
// returns an empty string, because the parser drops the result for short flags.
struct Option {
    char short_name;         // 0: none
    const char* long_name;   // without the dashes
    const char* value_name;  // nullptr: the option takes no value
    Words help;
    Apply apply;  // returns what is wrong with the value, or nothing
};

// The order here is the order in the help, and a row added here is parsed and listed with no other
// change. Each apply overwrites its field, so when options contradict each other the last one
// wins: "-f -w" leaves fullscreen false. The lambdas capture nothing, which lets them convert to
// the plain function pointer in Apply.
const std::array options{
    Option{'h',
           "help",
           nullptr,
           {"show this help and exit", "pokaż tę pomoc i zakończ"},
           [](CommandLine& c, const std::string&, Language) {
               // Only a flag is set and parsing goes on, so "--help --bogus" still ends in an
               // error.
               c.help = true;
               return std::string();
           }},
    Option{'V',
           "version",
           nullptr,
           {"show the version and exit", "pokaż wersję i zakończ"},
           [](CommandLine& c, const std::string&, Language) {
               c.version = true;
               return std::string();
           }},
    Option{'f',
           "fullscreen",
           nullptr,
           {"start in full screen", "uruchom na pełnym ekranie"},
           [](CommandLine& c, const std::string&, Language) {
               c.fullscreen = true;
               return std::string();
           }},
    Option{'w',
           "window",
           nullptr,
           {"start in a window (not full screen)", "uruchom w oknie (nie na pełnym ekranie)"},
           [](CommandLine& c, const std::string&, Language) {
               c.fullscreen = false;
               return std::string();
           }},
    Option{
        's',
        "scale",
        "N",
        {"window size: N times 640 x 480 (1 to 8)", "rozmiar okna: N razy 640 x 480 (od 1 do 8)"},
        [](CommandLine& c, const std::string& v, Language l) {
            // The upper bound comes from max_scale, but the help and error texts spell out 8 by
            // hand in both languages, so a new limit must be changed there too. As 0 is refused,
            // it stays free to mean that no scale was given.
            const auto n = whole_number(v, 1, max_scale);
            if (!n)
                return in(l, {"invalid scale '", "zła skala '"}) + v +
                       in(l, {"' (a whole number from 1 to 8)", "' (liczba całkowita od 1 do 8)"});
            c.scale = *n;
            return std::string();
        }},
    Option{0,
           "scale-mode",
           "MODE",
           {"whole: whole factors only (at first); fill: fill the window, smoothed",
            "whole: tylko całkowite powiększenia (na początku); fill: wypełnij okno, gładko"},
           [](CommandLine& c, const std::string& v, Language l) {
               const std::optional<ScaleMode> mode = scale_mode_named(v);
               if (!mode)
                   return in(l, {"invalid scale mode '", "zły tryb skalowania '"}) + v +
                          in(l, {"' (whole or fill)", "' (whole albo fill)"});
               c.scale_mode = *mode;
               return std::string();
           }},
    Option{
        'd',
        "data-dir",
        "DIR",
        {"the game folder to use instead of the usual one", "folder gry zamiast zwykłego"},
        [](CommandLine& c, const std::string& v, Language l) {
            // An empty data_dir already means the usual folder, so an empty value is refused
            // rather than quietly taken as if the option were absent.
            if (v.empty())
                return in(l, {"the game folder's name is empty", "nazwa folderu gry jest pusta"});
            c.data_dir = v;
            return std::string();
        }},
    Option{
        0,
        "no-sound",
        nullptr,
        {"keep the speaker silent (no sound device)", "wycisz głośniczek (bez urządzenia dźwięku)"},
        [](CommandLine& c, const std::string&, Language) {
            c.no_sound = true;
            return std::string();
        }},
    Option{0,
           "volume",
           "PERCENT",
           {"loudness of the speaker, 0 to 100 (at first 40)",
            "głośność głośniczka, od 0 do 100 (na początku 40)"},
           [](CommandLine& c, const std::string& v, Language l) {
               // Here 0 is a real value, silence, which is why the field is an optional and not a
               // number with a spare mark as scale has.
               const auto n = whole_number(v, 0, 100);
               if (!n)
                   return in(l, {"invalid volume '", "zła głośność '"}) + v +
                          in(l, {"' (a whole number from 0 to 100)",
                                 "' (liczba całkowita od 0 do 100)"});
               c.volume = *n;
               return std::string();
           }},
    Option{0,
           "no-pause-when-away",
           nullptr,
           {"keep the game running while the window is away",
            "nie zatrzymuj gry, gdy okno jest w tle"},
           [](CommandLine& c, const std::string&, Language) {
               // This option and --pause-when-away write the same optional, so a run with neither
               // leaves it unset, which differs from either choice.
               c.pause_when_away = false;
               return std::string();
           }},
    Option{0,
           "pause-when-away",
           nullptr,
           {"stop the game while its window is unfocused or minimized",
            "zatrzymuj grę, gdy okno jest w tle albo zminimalizowane"},
           [](CommandLine& c, const std::string&, Language) {
               c.pause_when_away = true;
               return std::string();
           }},
    Option{0,
           "record",
           "FILE",
           {"write a replay of the whole run to FILE", "zapisz powtórkę całej gry do pliku FILE"},
           [](CommandLine& c, const std::string& v, Language) {
               c.record = v;
               return std::string();
           }},
    Option{0,
           "settings-out",
           "FILE",
           {"with a replay, write the settings file as its run left it to FILE",
            "przy powtórce zapisz plik ustawień, jaki zostawiła gra, do pliku FILE"},
           [](CommandLine& c, const std::string& v, Language) {
               c.settings_out = v;
               return std::string();
           }},
    Option{0,
           "replay",
           "FILE",
           {"play the replay in FILE back, on a copy of the settings",
            "odtwórz powtórkę z pliku FILE na kopii ustawień"},
           [](CommandLine& c, const std::string& v, Language l) {
               // The checks after the loop take an empty c.replay to mean that no replay was asked
               // for, so an empty name has to be stopped here.
               if (v.empty())
                   return in(
                       l, {"the replay file's name is empty", "nazwa pliku powtórki jest pusta"});
               c.replay = v;
               return std::string();
           }},
    Option{0,
           "hall",
           "URL",
           {"the hall of fame to send new best runs to (remembered; '' forgets it)",
            "galeria sław, do której wysyłać nowe najlepsze gry (zapamiętana; '' ją zapomina)"},
           [](CommandLine& c, const std::string& v, Language l) {
               // An empty value skips the URL check because it is the request to forget the hall.
               // The prefix is the same in both languages but still goes through in(), which
               // yields a std::string that the rest can be added to.
               if (const std::string problem = hall_url_problem(v); !v.empty() && !problem.empty())
                   return in(l, {"--hall '", "--hall '"}) + v + "': " + problem;
               c.hall = v;
               return std::string();
           }},
    Option{0,
           "no-hall",
           nullptr,
           {"forget the remembered hall of fame", "zapomnij zapamiętaną galerię sław"},
           [](CommandLine& c, const std::string&, Language) {
               // Stores an empty string, not nullopt: nullopt would keep the remembered hall,
               // while this gives the same result as --hall with an empty value.
               c.hall = std::string();
               return std::string();
           }},
    Option{0,
           "submit",
           "FILE",
           {"send the replay in FILE to the hall of fame and end",
            "wyślij powtórkę z pliku FILE do galerii sław i zakończ"},
           [](CommandLine& c, const std::string& v, Language l) {
               if (v.empty())
                   return in(
                       l, {"the replay file's name is empty", "nazwa pliku powtórki jest pusta"});
               c.submit = v;
               return std::string();
           }},
    Option{0,
           "name",
           "NAME",
           {"with --submit: the name to list (else the best score's)",
            "z --submit: imię na liście (inaczej to z najlepszego wyniku)"},
           [](CommandLine& c, const std::string& v, Language) {
               // No check for empty here: an optional holding an empty name stays distinct from
               // one never set, which stands for the best score's name.
               c.name = v;
               return std::string();
           }},
};

// Matches whole names only, so a shortened "--vol" is not found. The pointer leads into the
// constant table and stays valid for the whole run; nullptr means no such option.
const Option* find_long(std::string_view name) {
    for (const Option& o : options) {
        if (name == o.long_name) return &o;
    }
    return nullptr;
}

// The test against 0 skips rows without a short form, which a NUL character inside an argument
// would otherwise match.
const Option* find_short(char name) {
    for (const Option& o : options) {
        if (o.short_name != 0 && name == o.short_name) return &o;
    }
    return nullptr;
}

}  // namespace

// When error is set, options still holds whatever the arguments before the mistake stored, so a
// caller must look at error before acting on options.
ParsedCommandLine parse_command_line(const std::vector<std::string>& args, Language language) {
    ParsedCommandLine parsed;
    CommandLine& c = parsed.options;
    // Captures parsed by reference and returns a copy of it, so a single return statement both
    // records the message and leaves the parser.
    auto fail = [&parsed, language](const std::string& what) {
        parsed.error = what + in(language, {"; try 'pelzak --help'", "; zobacz 'pelzak --help'"});
        return parsed;
    };
    auto say = [language](Words words) { return in(language, words); };
    // Operands: a lone one is a replay to play, as a desktop opens a .pzr file with the program.
    std::vector<std::string> operands;
    bool options_ended = false;  // after "--" every argument is an operand
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (options_ended) {
            operands.push_back(arg);
        } else if (arg == "--") {
            options_ended = true;
        } else if (arg.starts_with("--")) {
            // Splits at the first '=', so a value may hold more of them: "--replay=a=b.pzr" names
            // the file "a=b.pzr". With no '=' at all, find gives npos and substr takes the whole
            // argument as the name.
            const std::size_t equals = arg.find('=');
            const std::string name = arg.substr(0, equals);
            const Option* option = find_long(std::string_view(name).substr(2));
            if (option == nullptr)
                return fail(say({"unrecognized option '", "nieznana opcja '"}) + name + "'");
            // An optional keeps "--hall=", which gives an empty value, apart from "--hall", which
            // takes its value from the next argument.
            std::optional<std::string> value;  // --scale=2
            if (equals != std::string::npos) value = arg.substr(equals + 1);
            // Having the '=' is enough to be refused, even with nothing after it: both
            // "--help=yes" and "--help=" fail.
            if (option->value_name == nullptr && value)
                return fail(say({"option '", "opcja '"}) + name +
                            say({"' doesn't allow an argument", "' nie przyjmuje wartości"}));
            if (option->value_name != nullptr && !value) {
                if (i + 1 >= args.size())
                    return fail(say({"option '", "opcja '"}) + name +
                                say({"' requires an argument", "' wymaga wartości"}));
                // The next argument is taken whatever it looks like, so "--record --help" records
                // to a file named "--help". Moving i on keeps the loop from reading the value
                // again as an option or operand.
                value = args[++i];
            }
            // Flags reach this call with no value and get an empty string, which their apply
            // ignores.
            if (const std::string wrong = option->apply(c, value.value_or(""), language);
                !wrong.empty())
                return fail(wrong);
        } else if (arg.size() >= 2 && arg[0] == '-' && arg[1] != '-') {
            // Short options, several flags in one argument (-fV) and a value joined (-s2).
            for (std::size_t at = 1; at < arg.size(); ++at) {
                // An unknown letter in the middle of a bundle is an error, though the flags before
                // it have already been applied: "-fx" sets fullscreen and then fails on x.
                const Option* option = find_short(arg[at]);
                if (option == nullptr)
                    return fail(say({"invalid option -- '", "nieznana opcja -- '"}) + arg[at] +
                                "'");
                if (option->value_name == nullptr) {
                    option->apply(c, {}, language);
                    continue;
                }
                // The rest of the argument is the value, so "-fs2" sets fullscreen and then scale
                // 2. Unlike the long form, no '=' is stripped: "-d=x" names the folder "=x".
                std::string value = arg.substr(at + 1);
                if (value.empty()) {
                    if (i + 1 >= args.size())
                        return fail(say({"option requires an argument -- '",
                                         "opcja wymaga wartości -- '"}) +
                                    arg[at] + "'");
                    // Reached when the letter ends its argument, as in "-s 2" or "-fs 2". As with
                    // long options, the value may itself begin with a dash.
                    value = args[++i];
                }
                if (const std::string wrong = option->apply(c, value, language); !wrong.empty())
                    return fail(wrong);
                // The value used up the rest of this argument, so its characters must not be read
                // as further flags.
                break;
            }
        } else {
            // A lone "-" and an empty argument land here too, as the branches above need at least
            // two characters. The empty one is refused once the operands are counted.
            operands.push_back(arg);
        }
    }
    // The settings file a replay's run left: only where a replay runs.
    auto done = [&]() {
        // Runs after the operands are sorted out, so a replay named in any of the three ways
        // counts and the order does not matter: "--settings-out out.ini run.pzr" passes. A file
        // given to --submit is not played and does not count.
        if (!c.settings_out.empty() && c.replay.empty() && c.replay_link.empty())
            return fail(
                say({"--settings-out goes with a replay", "--settings-out tylko z powtórką"}));
        return parsed;
    };
    if (operands.empty()) return done();
    // The message names the second operand, the first one too many: "a.pzr b.pzr" complains about
    // b.pzr.
    if (operands.size() > 1)
        return fail(say({"unexpected argument '", "zbędny argument '"}) + operands[1] +
                    say({"' (one replay at a time)", "' (jedna powtórka naraz)"}));
    // Comes before the operand is told apart as a link or a file, so a link beside --replay is
    // refused as well. This way a successful parse never has both replay and replay_link filled.
    if (!c.replay.empty())
        return fail(say({"unexpected argument '", "zbędny argument '"}) + operands[0] +
                    say({"' beside --replay", "' obok --replay"}));
    // The operand is stored directly and does not pass through the apply of --replay, so the check
    // for an empty name has to be made here again.
    if (operands[0].empty())
        return fail(say({"the replay file's name is empty", "nazwa pliku powtórki jest pusta"}));
    // A link that carries a replay (an address ending in #r=…) is played as a file is.
    if (is_replay_link(operands[0]))
        c.replay_link = operands[0];
    else
        c.replay = operands[0];
    return done();
}

// Only the option list comes from the table. The usage, key and exit status texts are written by
// hand in both languages, so a change to a key or a status has to be made in each. The two paths
// appear just as the caller passes them.
std::string help_text(Language language, const std::string& game_folder,
                      const std::string& config_file) {
    auto say = [language](Words words) { return in(language, words); };
    std::string text = say({"Usage: pelzak [OPTION]... [FILE]\n"
                            "Pelzak, the snake game, in a window.\n"
                            "With FILE, a replay (.pzr), plays it back as --replay FILE does.\n"
                            "FILE may be a shared replay's link too (https://…#r=…): it plays\n"
                            "the replay that the link carries in the same way.\n",
                            "Użycie: pelzak [OPCJA]... [PLIK]\n"
                            "Pelzak, gra w węża, w oknie.\n"
                            "Z plikiem powtórki PLIK (.pzr) odtwarza go jak --replay PLIK.\n"
                            "PLIK może też być odnośnikiem do powtórki (https://…#r=…): gra\n"
                            "odtwarza tak samo powtórkę, którą niesie odnośnik.\n"}) +
                       "\n";
    for (const Option& o : options) {
        std::string left = "  ";
        // Four blanks take the place of "-s, " in rows without a short form, so that the long
        // names line up.
        left += o.short_name != 0 ? std::string("-") + o.short_name + ", " : "    ";
        left += std::string("--") + o.long_name;
        if (o.value_name != nullptr) left += std::string(" ") + o.value_name;
        // Pads the left column to 28, with at least two blanks before the help text. "  -s,
        // --scale N" is 15 long and grows to 28; "      --no-pause-when-away" is 26 and just fits
        // with its two blanks. A longer name would push its own text to the right. The size counts
        // bytes, which equals columns as long as names stay ASCII.
        left.resize(std::max<std::size_t>(left.size() + 2, 28), ' ');
        text += left + say(o.help) + "\n";
    }
    text +=
        "\n" +
        say({"Game folder (settings file pelzak.ini, best score, replays):\n",
             "Folder gry (plik ustawień pelzak.ini, najlepszy wynik, powtórki):\n"}) +
        "  " + game_folder + "\n" +
        say({"Window settings (size, position, full screen, scale mode, volume, sound, pause):\n",
             "Ustawienia okna (rozmiar, położenie, pełny ekran, skala, głośność, dźwięk, "
             "pauza):\n"}) +
        "  " + config_file + "\n\n" +
        say({"Window keys:\n"
             "  Alt+Enter, F11        switch between window and full screen\n"
             "  F8                    sound off and on\n"
             "  F9, F10               sound quieter, louder\n"
             "  F12                   save the picture (a PNG in Pictures/Pelzak)\n"
             "  Ctrl+Break, Ctrl+C    stop the program at once\n"
             "\n"
             "Replay player (while a replay plays; the strip at the picture's foot shows it):\n"
             "  Space, P              pause and go on\n"
             "  1, 2, 4, 8, 0         play at 1x, 2x, 4x, 8x, as fast as the machine goes\n"
             "  .                     paused: one hand-over step (playing: pause)\n"
             "  Left, Right           seek back, forward by 10 s\n"
             "  Down, Up              seek back, forward by 1 min\n"
             "  Home, End             seek to the start, the end\n"
             "  a click on the bar    seek there (a seek stops at its point, paused)\n"
             "  Esc                   stop the replay\n"
             "\n"
             "Game pad:\n"
             "  D-pad, left stick     the cursor keys (held, they repeat as keys do)\n"
             "  A, Start              Enter\n"
             "  B, Back               Esc\n"
             "  Y                     open or close the letter chooser for a name: there the\n"
             "                        D-pad moves, A types the letter, B is Backspace, Start\n"
             "                        is Enter and closes it\n"
             "\n"
             "Exit status: 0 normal end; 1 graphics error, no display or a game folder that\n"
             "cannot be used; 2 a bad command line; 3 the game is already running in this\n"
             "game folder; otherwise the number of the run-time error.\n",
             "Klawisze okna:\n"
             "  Alt+Enter, F11        przełącz między oknem a pełnym ekranem\n"
             "  F8                    wyłącz i włącz dźwięk\n"
             "  F9, F10               dźwięk ciszej, głośniej\n"
             "  F12                   zapisz obraz (PNG w Obrazy/Pelzak)\n"
             "  Ctrl+Break, Ctrl+C    zatrzymaj program od razu\n"
             "\n"
             "Odtwarzacz powtórek (podczas powtórki; pokazuje go pasek u dołu obrazu):\n"
             "  Spacja, P             pauza i dalej\n"
             "  1, 2, 4, 8, 0         odtwarzaj 1x, 2x, 4x, 8x, najszybciej, jak się da\n"
             "  .                     w pauzie: jeden krok przekazania (w biegu: pauza)\n"
             "  w lewo, w prawo       przewiń o 10 s wstecz, naprzód\n"
             "  w dół, w górę         przewiń o 1 min wstecz, naprzód\n"
             "  Home, End             przewiń na początek, na koniec\n"
             "  kliknięcie na pasku   przewiń tam (przewijanie staje w tym miejscu, w pauzie)\n"
             "  Esc                   zatrzymaj powtórkę\n"
             "\n"
             "Pad:\n"
             "  krzyżak, lewa gałka   klawisze strzałek (przytrzymane powtarzają się jak "
             "klawisze)\n"
             "  A, Start              Enter\n"
             "  B, Back               Esc\n"
             "  Y                     otwórz lub zamknij wybór liter do imienia: tam krzyżak\n"
             "                        przesuwa, A wpisuje literę, B to Backspace, Start to\n"
             "                        Enter i zamyka wybór\n"
             "\n"
             "Kod wyjścia: 0 zwykły koniec; 1 błąd grafiki, brak ekranu albo folder gry,\n"
             "którego nie można użyć; 2 zły wiersz poleceń; 3 gra już działa w tym folderze\n"
             "gry; inny: numer błędu wykonania.\n"});
    // Kept apart from the statuses above because the same numbers mean other things with --submit:
    // 3 is a game already running in a normal run, but an unreadable replay here.
    text +=
        say({"With --submit: 0 the hall took the run; 1 it refused it (its reason is\n"
             "printed); 2 a bad command line or no hall set; 3 the replay cannot be read;\n"
             "4 the hall cannot be reached or cannot take it now.\n",
             "Z --submit: 0 galeria przyjęła grę; 1 odrzuciła ją (podaje powód); 2 zły\n"
             "wiersz poleceń albo brak galerii; 3 nie można odczytać powtórki; 4 nie można\n"
             "połączyć się z galerią albo nie może jej teraz przyjąć.\n"});
    return text;
}

// The text is the same in both languages, so no Language is needed. It ends its own line, as the
// help does.
std::string version_text() {
    return std::string("pelzak ") + PELZAK_VERSION + "\n";
}

}  // namespace pelzak::sdl
