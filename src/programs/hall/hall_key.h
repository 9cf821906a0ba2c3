// The hall's secret key, which signs its run tokens: read from its file, or made at the first
// start and written with mode 0600 (created whole or not at all). The key is never logged.
#pragma once

#include <stdexcept>
#include <string>

namespace pelzak::hall {

struct KeyError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The key's bytes. A file that exists must hold 64 hex digits (a line end may follow) and be
// readable by its owner only; anything else is a KeyError, as is a file that cannot be made.
std::string load_or_create_key(const std::string& path);

}  // namespace pelzak::hall
