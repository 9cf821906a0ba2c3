/*
 * Turns the way a run ended, or a failure to start one, into Polish text and puts it before the
 * player. Three builders make a PlayerMessage without printing anything; tell_player alone does
 * the output, first to standard error and then, if asked, in an SDL box. For a finished run the
 * exit status picks the wording, while the captured text screen supplies the technical line and
 * shows whether a run-time error was reported.
 */
#include "platform/sdl/player_message.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "platform/process_end.h"

namespace pelzak::sdl {

namespace {

constexpr const char* title = "Pelzak: błąd";

// The run-time errors the program's file operations end with, in a player's words.
const char* runtime_error_words(int number) {
    switch (number) {
        case 2:
            return "nie znaleziono pliku";
        case 3:
            return "nie znaleziono folderu";
        case 4:
            return "za dużo otwartych plików";
        case 5:
            return "brak dostępu do pliku";
        case 100:
            return "błąd odczytu z dysku";
        case 101:
            return "błąd zapisu na dysk (dysk pełny albo tylko do odczytu)";
        case 150:
            return "dysk jest zabezpieczony przed zapisem";
        default:
            return "błąd programu";
    }
}

// The last line written on the text screen, without its line end.
std::string last_line(std::string_view text) {
    // Trailing line ends go first, or a screen ending in a newline would give an empty line:
    // "a\nb\r\n" shrinks to "a\nb" and yields "b". Empty text, or line ends alone, yields an empty
    // string.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.remove_suffix(1);
    const std::size_t start = text.find_last_of('\n');
    return std::string(start == std::string_view::npos ? text : text.substr(start + 1));
}

}  // namespace

// The order of the tests decides: a display problem wins over whatever the text screen says, and a
// reported run-time error wins over the graphics status. A status that fits no case gives no
// message.
std::optional<PlayerMessage> message_for_end(int status, std::string_view text_screen,
                                             const DisplayProblem& display,
                                             const std::string& game_folder) {
    if (status == exit_normal || status == exit_ctrl_break) return std::nullopt;
    const std::string technical = last_line(text_screen);
    if (display.happened) {
        std::string text = "Nie można otworzyć okna gry: ";
        text += display.named ? "nie udało się połączyć z ekranem.\n"
                              : "nie ma ekranu (zmienne DISPLAY i WAYLAND_DISPLAY są puste).\n";
        text +=
            "Uruchom grę na pulpicie X11 albo Wayland albo ustaw DISPLAY lub "
            "WAYLAND_DISPLAY.";
        if (display.named && !display.detail.empty()) text += "\n(" + display.detail + ")";
        return PlayerMessage{title, text, technical};
    }
    // Only the presence of the phrase counts; the number shown and its wording come from status,
    // so a status of 2 reads as a file not found.
    const std::size_t at = text_screen.rfind("Runtime error ");
    if (at != std::string_view::npos) {
        return PlayerMessage{title,
                             "Gra zakończyła się błędem wykonania " + std::to_string(status) +
                                 ": " + runtime_error_words(status) +
                                 ".\nFolder gry: " + game_folder,
                             technical};
    }
    if (status == exit_graphics_not_initialised) {
        return PlayerMessage{title,
                             "Nie można włączyć grafiki: sprawdź plik EGAVGA.BGI w folderze "
                             "gry.\nFolder gry: " +
                                 game_folder,
                             technical};
    }
    return std::nullopt;
}

PlayerMessage folder_message(const std::string& game_folder, const std::string& error) {
    return PlayerMessage{title, "Nie można przygotować folderu gry:\n" + game_folder + "\n" + error,
                         ""};
}

PlayerMessage already_running_message(const std::string& game_folder) {
    return PlayerMessage{title,
                         "Gra już działa w tym folderze gry:\n" + game_folder +
                             "\nDruga kopia nie zostanie uruchomiona, by nie nadpisać zapisów "
                             "pierwszej.",
                         ""};
}

void tell_player(const PlayerMessage& message, bool show_box) {
    std::string text = message.text;
    std::size_t start = 0;
    // With <= an empty text still prints one prefixed line. For "a\nb" the passes start at 0 and
    // 2, and the second finds no newline, prints the rest and ends the loop.
    while (start <= text.size()) {
        const std::size_t end = text.find('\n', start);
        const std::string line = text.substr(start, end - start);
        std::fprintf(stderr, "pelzak: %s\n", line.c_str());
        if (end == std::string::npos) break;
        start = end + 1;
    }
    // Flushed before the box, which blocks until it is closed.
    std::fflush(stderr);
    if (!show_box) return;
    // Added after the terminal lines are out, so the technical line appears in the box alone.
    if (!message.technical.empty()) text += "\n\n" + message.technical;
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, message.title.c_str(), text.c_str(),
                                 nullptr) != 0)
        std::fprintf(stderr, "pelzak: no message box: %s\n", SDL_GetError());
}

}  // namespace pelzak::sdl
