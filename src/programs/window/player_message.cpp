/*
 * Builds the messages that tell a player why the game did not start, ended badly or could not play
 * a replay, and shows them. The builders only compose text in the chosen language from a status, a
 * path or an error; those returning an optional give nothing where there is nothing to tell.
 * tell_player is the one place with output: it writes the text to stderr and, if asked, opens a
 * message box. The technical part travels apart from the text, so that it appears only in the box.
 */
#include "programs/window/player_message.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "pc/process_end.h"
#include "programs/window/both_languages.h"
#include "runs/replay_host.h"
#include "runs/replay_run.h"

namespace pelzak::sdl {

namespace {

constexpr Words title{"Pelzak: error", "Pelzak: błąd"};

// The run-time errors the program's file operations end with, in a player's words.
Words runtime_error_words(int number) {
    // A number without words of its own, such as 200, gets the general "program error"; the
    // message built from it still shows the number.
    switch (number) {
        case 2:
            return {"file not found", "nie znaleziono pliku"};
        case 3:
            return {"folder not found", "nie znaleziono folderu"};
        case 4:
            return {"too many open files", "za dużo otwartych plików"};
        case 5:
            return {"access to the file denied", "brak dostępu do pliku"};
        case 100:
            return {"disk read error", "błąd odczytu z dysku"};
        case 101:
            return {"disk write error (the disk is full or read-only)",
                    "błąd zapisu na dysk (dysk pełny albo tylko do odczytu)"};
        case 150:
            return {"the disk is write-protected", "dysk jest zabezpieczony przed zapisem"};
        default:
            return {"program error", "błąd programu"};
    }
}

// The last line written on the text screen, without its line end.
std::string last_line(std::string_view text) {
    // Line ends are dropped first, or a text that ends in one would give an empty last line.
    // "a\nRuntime error 2\n" gives "Runtime error 2".
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.remove_suffix(1);
    const std::size_t start = text.find_last_of('\n');
    return std::string(start == std::string_view::npos ? text : text.substr(start + 1));
}

}  // namespace

// The order of the checks decides which message wins. A normal end or a Ctrl-Break tells nothing,
// even with a display problem recorded. Then the display comes first, a run-time error on the text
// screen second, and the graphics status last.
std::optional<PlayerMessage> message_for_end(Language language, int status,
                                             std::string_view text_screen,
                                             const DisplayProblem& display,
                                             const std::string& game_folder) {
    if (status == exit_normal || status == exit_ctrl_break) return std::nullopt;
    const std::string technical = last_line(text_screen);
    const std::string folder_line =
        in(language, {"\nGame folder: ", "\nFolder gry: "}) + game_folder;
    if (display.happened) {
        std::string text =
            in(language, {"Cannot open the game's window: ", "Nie można otworzyć okna gry: "});
        // named chooses between a display that was given but could not be reached and none given
        // at all; only the first can have a detail worth adding below.
        text +=
            display.named
                ? in(language,
                     {"could not connect to the display.\n", "nie udało się połączyć z ekranem.\n"})
                : in(language, {"there is no display (DISPLAY and WAYLAND_DISPLAY are empty).\n",
                                "nie ma ekranu (zmienne DISPLAY i WAYLAND_DISPLAY są puste).\n"});
        text += in(language, {"Start the game on an X11 or Wayland desktop, or set DISPLAY or "
                              "WAYLAND_DISPLAY.",
                              "Uruchom grę na pulpicie X11 albo Wayland albo ustaw DISPLAY lub "
                              "WAYLAND_DISPLAY."});
        if (display.named && !display.detail.empty()) text += "\n(" + display.detail + ")";
        return PlayerMessage{in(language, title), text, technical};
    }
    // The whole text screen is searched, not just its last line, so text written after the error
    // does not hide it. The number comes from the exit status, not from the screen: status 3 gives
    // "run-time error 3: folder not found."
    if (text_screen.rfind("Runtime error ") != std::string_view::npos) {
        return PlayerMessage{in(language, title),
                             in(language, {"The game ended with run-time error ",
                                           "Gra zakończyła się błędem wykonania "}) +
                                 std::to_string(status) + ": " +
                                 in(language, runtime_error_words(status)) + "." + folder_line,
                             technical};
    }
    // Reached only when the screen shows no run-time error, so this status alone is enough to name
    // the graphics file.
    if (status == exit_graphics_not_initialised) {
        return PlayerMessage{
            in(language, title),
            in(language,
               {"Cannot start the graphics: check the file EGAVGA.BGI in the game folder.",
                "Nie można włączyć grafiki: sprawdź plik EGAVGA.BGI w folderze gry."}) +
                folder_line,
            technical};
    }
    // Other statuses have no words here, and the caller gets no message to show.
    return std::nullopt;
}

// The error stands in the text itself, on a line after the folder, so the technical part stays
// empty and the box does not show it twice.
PlayerMessage folder_message(Language language, const std::string& game_folder,
                             const std::string& error) {
    return PlayerMessage{in(language, title),
                         in(language, {"Cannot prepare the game folder:\n",
                                       "Nie można przygotować folderu gry:\n"}) +
                             game_folder + "\n" + error,
                         ""};
}

PlayerMessage already_running_message(Language language, const std::string& game_folder) {
    return PlayerMessage{
        in(language, title),
        in(language, {"The game is already running in this game folder:\n",
                      "Gra już działa w tym folderze gry:\n"}) +
            game_folder +
            in(language, {"\nA second copy does not start, so that it cannot overwrite what the "
                          "first one saves.",
                          "\nDruga kopia nie zostanie uruchomiona, by nie nadpisać zapisów "
                          "pierwszej."}),
        ""};
}

// The problem comes from the lock and names the file. The closing advice fits how the lock is
// opened: links are not followed, so a link under that name makes the lock fail until it is
// removed.
PlayerMessage lock_message(Language language, const std::string& game_folder,
                           const std::string& problem) {
    return PlayerMessage{
        in(language, title),
        in(language, {"Cannot lock the game folder, so the game does not start (a second copy "
                      "could overwrite its saves):\n",
                      "Nie można zablokować folderu gry, więc gra nie zostanie uruchomiona "
                      "(druga kopia mogłaby nadpisać jej zapisy):\n"}) +
            game_folder + "\n" + problem +
            in(language, {"\nRemove pelzak.lock from the game folder if it is a link or a "
                          "folder.",
                          "\nUsuń pelzak.lock z folderu gry, jeśli jest dowiązaniem albo "
                          "folderem."}),
        ""};
}

// Only two statuses have a message; any other gives nothing. from_link changes the words only for
// an unreadable replay: one that departs reads the same whether it came from a link or a file.
std::optional<PlayerMessage> replay_message(Language language, int status,
                                            const std::string& replay_file,
                                            const std::string& detail, bool from_link) {
    std::string text;
    if (status == exit_replay_unreadable && from_link) {
        text = in(language, {"This link does not hold a replay that the game can play:\n",
                             "Ten odnośnik nie zawiera powtórki, którą gra umie odtworzyć:\n"});
    } else if (status == exit_replay_unreadable) {
        text = in(language, {"This file is not a replay that the game can play:\n",
                             "Ten plik nie jest powtórką, którą gra umie odtworzyć:\n"});
    } else if (status == exit_replay_departs) {
        text = in(language, {"The replay does not play to its end here (it may come from "
                             "another version of the game):\n",
                             "Powtórka nie odtwarza się tu do końca (może pochodzi z innej "
                             "wersji gry):\n"});
    } else {
        return std::nullopt;
    }
    // Each text above ends in a colon and a line feed, so the replay's name stands on a line of
    // its own. The detail goes to the technical part.
    return PlayerMessage{in(language, title), text + replay_file, detail};
}

// A single sentence rather than a PlayerMessage: it has no title and no technical part.
std::string window_config_not_kept(Language language, const std::string& error) {
    return in(language, {"the window's settings are not kept: ", "nie zapisano ustawień okna: "}) +
           error;
}

// Writes to stderr first, each line with the program's prefix, so the words are out even where no
// box can be shown. The text is a copy because the box's version is extended below.
void tell_player(const PlayerMessage& message, bool show_box) {
    std::string text = message.text;
    std::size_t start = 0;
    // start may equal the size: an empty text or one ending in a line feed then still prints a
    // last, empty line. When no line feed is left, substr cuts the oversized length down to what
    // remains.
    while (start <= text.size()) {
        const std::size_t end = text.find('\n', start);
        const std::string line = text.substr(start, end - start);
        std::fprintf(stderr, "pelzak: %s\n", line.c_str());
        if (end == std::string::npos) break;
        start = end + 1;
    }
    // The box holds the program until the player closes it, so the lines are flushed before it
    // opens.
    std::fflush(stderr);
    if (!show_box) return;
    if (!message.technical.empty()) text += "\n\n" + message.technical;
    // No parent window is passed, since the game's window may not exist when this is told. A box
    // that fails, as without a display, is only reported on stderr.
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, message.title.c_str(), text.c_str(),
                                 nullptr) != 0)
        std::fprintf(stderr, "pelzak: no message box: %s\n", SDL_GetError());
}

}  // namespace pelzak::sdl
