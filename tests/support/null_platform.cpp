#include "support/null_platform.h"

#include <filesystem>
#include <utility>

#include "pc/graphics.h"
#include "pc/own/machine_core.h"
#include "pc/own/trace.h"
#include "runs/run.h"

namespace pelzak::test {

void NullHost::poll(bool idle) {
    if (!idle || events_.empty()) {
        if (idle) throw HostStop{124};
        return;
    }
    // Waiting with nothing to do: the clock moves on to the next input.
    if (events_.front().at_us > now_us_) now_us_ = events_.front().at_us;
}

void NullHost::wait_until(std::int64_t deadline_us) {
    if (deadline_us > now_us_) now_us_ = deadline_us;
}

// The events due by now enter as the program takes its input.
void NullHost::take_input() {
    while (!events_.empty() && events_.front().at_us <= now_us_) {
        input_->enter(events_.front().event);
        events_.pop_front();
    }
}

namespace {

std::function<void()> current_body;

void run_current_body() {
    current_body();
}

}  // namespace

// As run_program starts a run.
NullPlatform::NullPlatform() {
    reset_platform(host);
}

void NullPlatform::start_graphics() {
    int driver = 0;
    int mode = 0;
    detectgraph(driver, mode);
    // initgraph gets the folder that holds the driver file, not the file's own path.
    initgraph(driver, mode, std::filesystem::path(PELZAK_BGI_FILE).parent_path().string());
}

int NullPlatform::run(std::function<void()> body) {
    current_body = std::move(body);
    const int status = run_program(host, run_current_body);
    current_body = nullptr;
    return status;
}

std::vector<std::string> NullPlatform::calls() const {
    std::vector<std::string> calls;
    // A line without a space is kept whole, since npos + 1 wraps to 0.
    for (const std::string& line : host.trace_lines())
        calls.push_back(line.substr(line.find(' ') + 1));
    return calls;
}

}  // namespace pelzak::test
