// The file "pelzak.ini" that keeps the settings record's stored fields between runs.
#pragma once

#include "settings/settings.h"

namespace pelzak {

// Fills settings from "pelzak.ini" in the current directory, or ends the program with a
// run-time error.
void load_settings();
// Writes the five stored fields as the whole new "pelzak.ini", or ends the program with a
// run-time error.
void save_settings();

}  // namespace pelzak
