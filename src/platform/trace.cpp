#include "platform/trace.h"

#include <cstdio>
#include <string>

#include "platform/machine.h"

namespace pelzak {

namespace {

std::string line_start(std::string_view name, std::initializer_list<long> args) {
    const long long us = host().now_us();
    char time[32];
    std::snprintf(time, sizeof time, "%lld.%03lld", us / 1000, us % 1000);
    std::string line = time;
    line += ' ';
    line += name;
    for (long a : args) {
        line += ' ';
        line += std::to_string(a);
    }
    return line;
}

}  // namespace

void trace_call(std::string_view name, std::initializer_list<long> args) {
    machine().busy = true;
    if (!host().tracing()) return;
    host().trace(line_start(name, args));
}

void trace_call_text(std::string_view name, std::initializer_list<long> args,
                     std::string_view text) {
    machine().busy = true;
    if (!host().tracing()) return;
    std::string line = line_start(name, args);
    line += " \"";
    for (unsigned char c : text) {
        if (c >= 32 && c <= 126 && c != '"' && c != '\\') {
            line += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            line += hex;
        }
    }
    line += '"';
    host().trace(line);
}

}  // namespace pelzak
