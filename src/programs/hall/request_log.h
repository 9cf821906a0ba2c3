// One line per request on standard error: when, from where, what (the path without its query,
// which may hold a token or a name), the answer's status and size, and how long it took.
#pragma once

#include <string>

namespace pelzak::hall {

void log_line(const std::string& line);

// The text with bytes outside printable ASCII written as \xNN, so that one line stays one line.
std::string log_safe(const std::string& text);

}  // namespace pelzak::hall
