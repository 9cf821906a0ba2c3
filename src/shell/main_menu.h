// The main menu: the program's resting state.
#pragma once

namespace pelzak {

void run_main_menu();

}  // namespace pelzak
