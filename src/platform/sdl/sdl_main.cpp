// pelzak: the game in a window, run in the current directory.
#include "platform/run.h"
#include "platform/sdl/sdl_host.h"
#include "shell/program.h"

int main() {
    pelzak::sdl::SdlHost host;
    return pelzak::run_program(host, pelzak::program_main);
}
