// The program's entry: start-up, the main menu, the normal end.
#pragma once

#include <string_view>

namespace pelzak {

void program_main();

// "start" enters graphics mode, "stop" leaves it; any other word does nothing.
void graphics_switch(std::string_view command);

}  // namespace pelzak
