// The file "pelzak.ini" that keeps the settings record's stored fields between runs.
#pragma once

#include <string>
#include <string_view>

#include "settings/settings.h"

namespace pelzak {

// Fills settings from "pelzak.ini" in the current directory, or ends the program with a
// run-time error.
void load_settings();
// Writes the five stored fields as the whole new "pelzak.ini", or ends the program with a
// run-time error.
void save_settings();

// The best result's two lines (name and score) of a settings file's bytes as save_settings
// writes them, for telling whether a run stored a new best; empty when the bytes end before.
std::string best_result_lines(std::string_view file_bytes);

}  // namespace pelzak
