#include "shell/main_menu.h"

namespace pelzak {

void run_main_menu() {}

}  // namespace pelzak
