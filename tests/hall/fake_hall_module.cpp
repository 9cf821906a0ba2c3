// Modules that the program must refuse in place of pelzak-hall-client.so: one of another build
// (its table's version is not the program's), and, with PELZAK_FAKE_NO_ENTRY, one without the
// entry at all.
#include "programs/window/hall_module.h"

#ifndef PELZAK_FAKE_NO_ENTRY
namespace {

pelzak::sdl::HallReply never_called(const pelzak::sdl::HallPost&) {
    return {};
}

constexpr pelzak::sdl::HallModuleTable other_build{
    pelzak::sdl::hall_module_version + 1, sizeof(pelzak::sdl::HallModuleTable), &never_called};

}  // namespace

extern "C" __attribute__((visibility("default"))) const pelzak::sdl::HallModuleTable*
pelzak_hall_client_module() {
    return &other_build;
}
#else
extern "C" __attribute__((visibility("default"))) int pelzak_some_other_module() {
    return 0;
}
#endif
