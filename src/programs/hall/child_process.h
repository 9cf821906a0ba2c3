// A program run as a child under limits: CPU time, address space and file size (setrlimit), a
// wall-clock limit after which its whole process group is killed, standard input closed, and its
// standard output read up to a size limit (beyond it the child is killed too).
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace pelzak::hall {

struct ChildLimits {
    std::chrono::milliseconds wall{10000};
    int cpu_seconds = 10;
    // 0: none (a sanitizer's build reserves terabytes of address space for its shadow)
    std::size_t address_space_bytes = std::size_t{1} << 30;
    std::size_t file_bytes = std::size_t{4} << 20;  // what it may write to any one file
    std::size_t output_bytes = std::size_t{64} << 10;
};

struct ChildResult {
    enum class End {
        exited,       // status holds its exit status
        signalled,    // killed by a signal it got (the CPU limit's SIGXCPU, a crash)
        out_of_time,  // the wall-clock limit ran out and it was killed
        too_much_output,
        not_started,  // fork or exec failed
    } end = End::not_started;
    int status = 0;  // the exit status, or the signal
    std::string output;
};

// Runs program with arguments in folder (its working folder), with only the environment given
// ("NAME=VALUE" each), and waits for it.
ChildResult run_child(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& folder, const ChildLimits& limits,
                      const std::vector<std::string>& environment = {});

}  // namespace pelzak::hall
