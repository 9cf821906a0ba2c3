#include "shell/help_screen.h"

namespace pelzak {

void show_help() {}

}  // namespace pelzak
