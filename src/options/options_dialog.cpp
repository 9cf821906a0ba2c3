#include "options/options_dialog.h"

namespace pelzak {

void run_options_dialog() {}

}  // namespace pelzak
