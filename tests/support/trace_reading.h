// Reading a run's trace: the calls without their times, texts as the trace writes them, the
// drawing calls with the colour each one drew in, and the calls that every screen makes.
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

inline void append(std::vector<std::string>& to, const std::vector<std::string>& more) {
    to.insert(to.end(), more.begin(), more.end());
}

// What clear_play_area calls: black, then one line per pixel row of the play area (2 to 478 both
// ways), top to bottom.
inline std::vector<std::string> clear_play_area_calls() {
    std::vector<std::string> calls{"setcolor 0"};
    for (int y = 2; y <= 478; ++y)
        calls.push_back("line 2 " + std::to_string(y) + " 478 " + std::to_string(y));
    return calls;
}

}  // namespace pelzak::test
