// Reporting each platform call: it marks the program busy and, when the host traces, becomes
// one line "TIME NAME ARGS...".
#pragma once

#include <initializer_list>
#include <string_view>

namespace pelzak {

void trace_call(std::string_view name, std::initializer_list<long> args = {});
void trace_call_text(std::string_view name, std::initializer_list<long> args,
                     std::string_view text);

}  // namespace pelzak
