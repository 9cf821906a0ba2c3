// The help screen drawn into the play area.
#pragma once

namespace pelzak {

void show_help();

}  // namespace pelzak
