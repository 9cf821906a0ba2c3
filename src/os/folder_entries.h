// The names in a folder, read at once, so that a caller looks through them without holding the
// folder open.
#pragma once

#include <string>
#include <vector>

namespace pelzak {

// Every entry's name, "." and ".." included, in the folder's own order; empty where the folder
// cannot be read.
std::vector<std::string> folder_entries(const std::string& folder);

}  // namespace pelzak
