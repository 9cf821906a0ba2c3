// A replay: what a run of the program received from outside (input events, the time of day, the
// mouse's presence, the settings file's bytes at the start), each input tied to the point of the
// run at which the platform handed it over. Stored as a small line-oriented text file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "host_kit/host.h"

namespace pelzak {

// The program's version that a replay belongs to; another version's replay is refused.
inline constexpr std::string_view replay_program_version = "pelzak 1.0";

struct ReplayEvent {
    // Hand-over points counted since the start: every poll made while the program was busy and
    // every wait. Input that came while the program only waited for it (idle) arrives at the
    // first idle poll after hand-over `handover`.
    std::uint64_t handover = 0;
    bool idle = false;
    int site = 0;              // idle: the poll that took it (poll_site.h)
    std::int64_t time_us = 0;  // the host's clock when it was handed over
    InputEvent event;
};

struct ReplayTime {
    std::uint64_t handover = 0;  // when the program asked for the time of day
    LocalTime time;
};

struct Replay {
    std::string program{replay_program_version};
    bool mouse = true;
    std::optional<std::string> settings;  // pelzak.ini's bytes at the start; none: no such file
    std::vector<ReplayTime> times;
    std::vector<ReplayEvent> events;
    // The run's exit status; none: the recording stopped while the program still ran.
    std::optional<int> status;
};

struct ReplayError {
    int line = 0;  // 0: the file as a whole
    std::string message;
};

std::string format_replay(const Replay& replay);
std::variant<Replay, ReplayError> parse_replay(std::string_view text);

}  // namespace pelzak
