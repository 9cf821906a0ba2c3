// Reporting each platform call: it marks the program busy and, when the host traces, becomes
// one line "TIME NAME ARGS...". Without tracing a call costs one flag set and one test: no line
// is built and nothing is called.
#pragma once

#include <initializer_list>
#include <string_view>

#include "pc/own/machine_core.h"

namespace pelzak {

// Whether the current run's host takes trace lines; start_trace sets it before the program
// starts.
inline bool trace_on = false;

// A run on this host starts: whether it traces, and the room it lends for the lines.
void start_trace(Host& host);

// Formats the line and hands it to the host; only called while trace_on.
void write_trace_line(std::string_view name, std::initializer_list<long> args);
void write_trace_line_text(std::string_view name, std::initializer_list<long> args,
                           std::string_view text);

inline void trace_call(std::string_view name, std::initializer_list<long> args = {}) {
    core().busy = true;
    if (trace_on) [[unlikely]]
        write_trace_line(name, args);
}

inline void trace_call_text(std::string_view name, std::initializer_list<long> args,
                            std::string_view text) {
    core().busy = true;
    if (trace_on) [[unlikely]]
        write_trace_line_text(name, args, text);
}

}  // namespace pelzak
