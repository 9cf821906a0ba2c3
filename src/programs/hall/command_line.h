// pelzak-hall's command line.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "child_process.h"
#include "judgement.h"
#include "submission.h"

namespace pelzak::hall {

struct Options {
    std::string host = "127.0.0.1";
    int port = 8080;  // 0: any free port, which the first line on standard output names
    std::string db = "sqlite:pelzak-hall.db";
    std::string key_file = "pelzak-hall.key";
    std::string simulator;  // empty: the one installed beside pelzak-hall
    TokenRule tokens = TokenRule::required;
    int workers = 1;
    bool front = true;  // false: --worker, verification only
    int submissions_per_minute = 60;
    std::size_t max_replay_bytes = 256 * 1024;
    ChildLimits limits;
    TokenTimes token_times;
    std::string trusted_proxy;
    bool help = false;
};

struct UsageError {
    std::string message;
};

std::variant<Options, UsageError> parse_command_line(const std::vector<std::string>& arguments);

std::string usage_text();

}  // namespace pelzak::hall
