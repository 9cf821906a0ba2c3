// The hall's HTTP module (programs/window/hall_module.h) as the program opens it: from the
// running program's own folder, the first time a call to a hall needs it.
#pragma once

#include <string>

#include "programs/window/hall_module.h"

namespace pelzak::sdl {

// An opened module's table, or why there is none (a sentence for the player).
struct HallModule {
    const HallModuleTable* table = nullptr;
    std::string problem;
};

// Opens the module at path and checks that it is of this build.
HallModule open_hall_module(const std::string& path);

// The module's file in the running program's folder; empty where that folder is unknown.
std::string hall_module_path();

// The module beside the running program, opened at the first call (threads may call at once).
HallModule hall_module();

// For tests only, whose programs are not beside the module: hall_module() gives this one from
// now on.
void use_hall_module_for_tests(const HallModule& module);

}  // namespace pelzak::sdl
