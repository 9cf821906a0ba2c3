// The temporary files that every file written whole (a created DosFile, replace_file) is written
// into beside its target: their names, and the sweep that removes those of writers that are gone
// (a writer killed part of the way through a save leaves its file behind).
#pragma once

#include <string>

namespace pelzak {

// A new name beside target: target + ".tmp-" + this process's id + "-" + a counter.
std::string temporary_name(const std::string& target);

// Removes the regular files beside target named as temporary_name names them whose process is
// no longer running. Files of running writers, and every other name, stay.
void remove_abandoned_temporaries(const std::string& target);

}  // namespace pelzak
