// The dialog that changes sound, level and countdown.
#pragma once

namespace pelzak {

void run_options_dialog();

}  // namespace pelzak
