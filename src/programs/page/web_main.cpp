// The page's program: the game in the browser, run in its own folder of the in-memory file
// system, where "EGAVGA.BGI" is built in and "pelzak.ini" comes from the browser's store.
#include <unistd.h>

#include <cstdio>

#include "host_kit/default_files.h"
#include "hosts/page/web_host.h"
#include "runs/run.h"
#include "shell/program.h"

namespace {

constexpr const char* game_folder = "/game";

}  // namespace

int main() {
    if (::chdir(game_folder) != 0) std::perror(game_folder);
    pelzak::web::WebConfig config;
    pelzak::web::WebHost host(config);
    if (!host.bring_in_stored_file(pelzak::default_settings_file))
        std::perror(config.stored_file.c_str());
    const int status = pelzak::run_program(host, pelzak::program_main);
    // An end straight after a save, before any poll: the file is still stored where it can be.
    if (!host.store_last_changes()) std::fprintf(stderr, "pelzak.ini could not be stored\n");
    host.show_end(status);
    return status;
}
