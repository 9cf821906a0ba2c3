// Reading a run's trace: the calls without their times, texts as the trace writes them, and the
// drawing calls with the colour each one drew in.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "support/sim_run.h"
#include "support/trace_text.h"

namespace pelzak::test {

// "12.345 setcolor 14" -> "setcolor 14"
inline std::string call_of(const std::string& line) {
    const auto space = line.find(' ');
    return space == std::string::npos ? line : line.substr(space + 1);
}

inline double time_ms_of(const std::string& line) {
    return std::strtod(line.c_str(), nullptr);
}

inline std::vector<std::string> calls_of(const sim::SimRun& run) {
    std::vector<std::string> calls;
    for (const auto& line : run.trace)
        calls.push_back(call_of(line));
    return calls;
}

// The bytes of the quoted text at the end of a traced call.
inline std::string text_of(const std::string& call) {
    const auto open = call.find('"');
    if (open == std::string::npos) return {};
    std::string bytes;
    for (std::size_t i = open + 1; i + 1 < call.size(); ++i) {
        if (call[i] == '\\' && i + 3 < call.size()) {
            bytes += static_cast<char>(std::stoi(call.substr(i + 2, 2), nullptr, 16));
            i += 3;
        } else {
            bytes += call[i];
        }
    }
    return bytes;
}

// The drawing calls from calls[from] up to calls[to], each as "COLOUR CALL"; any call that is
// not a drawing call stands as "not drawing: CALL".
inline std::vector<std::string> drawing_steps(const std::vector<std::string>& calls,
                                              std::size_t from, std::size_t to, int colour) {
    std::vector<std::string> steps;
    for (std::size_t i = from; i < to && i < calls.size(); ++i) {
        const std::string& c = calls[i];
        if (c.rfind("setcolor ", 0) == 0) {
            colour = std::stoi(c.substr(9));
        } else if (c.rfind("rectangle ", 0) == 0 || c.rfind("line ", 0) == 0 ||
                   c.rfind("outtextxy ", 0) == 0) {
            steps.push_back(std::to_string(colour) + " " + c);
        } else {
            steps.push_back("not drawing: " + c);
        }
    }
    return steps;
}

inline std::size_t index_of(const std::vector<std::string>& calls, std::string_view call,
                            std::size_t from = 0) {
    for (std::size_t i = from; i < calls.size(); ++i)
        if (calls[i] == call) return i;
    return calls.size();
}

// What show_help calls, in order.
inline std::vector<std::string> help_calls() {
    std::vector<std::string> calls{"mouse_hide", "setcolor 0"};
    for (int y = 2; y <= 478; ++y)
        calls.push_back("line 2 " + std::to_string(y) + " 478 " + std::to_string(y));
    calls.insert(
        calls.end(),
        {"setcolor 10", "settextstyle 0 0 2",
         call_with_text("outtextxy 120 100", "Pomocy NIEMA :)"), "settextstyle 0 0 1",
         "setcolor 13", call_with_text("outtextxy 130 200", "    Ta gra jest tak prosta    "),
         call_with_text("outtextxy 130 220",
                        "   \xBE"
                        "e tylko cz\x88owiek z iq=5   "),
         call_with_text("outtextxy 130 240",
                        "nieda\x88"
                        "aby sobie z ni\xA5 rady ..."),
         "setcolor 14",
         call_with_text("outtextxy 100 360",
                        "Pozdrawiam wszystkich opr\xA2"
                        "cz : cdn.."),
         "setcolor 0", "mouse_show"});
    return calls;
}

}  // namespace pelzak::test
