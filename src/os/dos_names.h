// DOS file names have no case: a folder copied from a DOS disk may hold "PELZAK.INI" where the
// program asks for "pelzak.ini". These find the name that a folder really holds.
#pragma once

#include <string>

namespace pelzak {

// The name under which the program finds `name` in `folder`: name itself when an entry of that
// name exists (a dangling link counts), else the first in byte order of the entries that equal
// it ignoring ASCII case, else name itself (nothing there yet: the program's own name).
std::string existing_name(const std::string& folder, const std::string& name);

// The same for a path: its last part looked up in its folder ("." when it has no slash); the
// folder part is kept as it is written.
std::string existing_path(const std::string& path);

}  // namespace pelzak
