#include "platform/trace.h"

#include <charconv>
#include <cstdio>
#include <string>

#include "platform/machine.h"

namespace pelzak {

namespace {

void append_number(std::string& line, long long value) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    line.append(digits, end);
}

// "MS.UUU NAME ARGS...": the virtual time in milliseconds with three decimals.
std::string line_start(std::string_view name, std::initializer_list<long> args) {
    const long long us = host().now_us();
    std::string line;
    line.reserve(48);
    append_number(line, us / 1000);
    const long long micro = us % 1000;
    line += '.';
    line += static_cast<char>('0' + micro / 100);
    line += static_cast<char>('0' + micro / 10 % 10);
    line += static_cast<char>('0' + micro % 10);
    line += ' ';
    line += name;
    for (long a : args) {
        line += ' ';
        append_number(line, a);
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
