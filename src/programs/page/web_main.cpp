// The page's program: the game in the browser, run in its own folder of the in-memory file
// system, where "EGAVGA.BGI" is built in and "pelzak.ini" comes from the browser's store.
#include <unistd.h>

#include <cstdio>

#include "hosts/page/web_host.h"
#include "runs/run.h"
#include "shell/program.h"

namespace {

constexpr const char* game_folder = "/game";

// What a new player's "pelzak.ini" holds.
constexpr std::string_view first_settings =
    "[Dzwiek]\r\nTak\r\n[Poziom]\r\n5\r\n[Odliczanie]\r\n3\r\n[Najlepszy]\r\n\r\n0\r\n";

}  // namespace

int main() {
    if (::chdir(game_folder) != 0) std::perror(game_folder);
    pelzak::web::WebConfig config;
    pelzak::web::WebHost host(config);
    if (!host.bring_in_stored_file(first_settings)) std::perror(config.stored_file.c_str());
    const int status = pelzak::run_program(host, pelzak::program_main);
    // An end straight after a save, before any poll: the file is still stored where it can be.
    if (!host.store_last_changes()) std::fprintf(stderr, "pelzak.ini could not be stored\n");
    host.show_end(status);
    return status;
}
