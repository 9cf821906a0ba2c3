#include "hosts/sim/sim_host.h"

#include <algorithm>
#include <charconv>
#include <span>

#include "host_kit/local_clock.h"
#include "hosts/sim/png_file.h"

namespace pelzak::sim {

std::int64_t parse_clock(std::string_view text) {
    // HH:MM:SS.cc, each field two digits.
    if (text.size() != 11 || text[2] != ':' || text[5] != ':' || text[8] != '.') return -1;
    int fields[4];
    for (int i = 0; i < 4; ++i) {
        const char* p = text.data() + 3 * i;
        if (p[0] < '0' || p[0] > '9' || p[1] < '0' || p[1] > '9') return -1;
        fields[i] = (p[0] - '0') * 10 + (p[1] - '0');
    }
    if (fields[0] > 23 || fields[1] > 59 || fields[2] > 59) return -1;
    return ((fields[0] * 60LL + fields[1]) * 60 + fields[2]) * 100 + fields[3];
}

SimHost::SimHost(SimConfig config) : config_(std::move(config)) {}

SimHost::~SimHost() {
    take_room();
}

void SimHost::attach(const Screen& screen, InputSink& input) {
    HostKit::attach(screen, input);
    // The files are made when the run starts: a run that never starts leaves none.
    if (config_.trace && !config_.trace_file.empty() && !trace_file_) {
        trace_file_ = std::make_unique<OutputFile>(config_.trace_file, true);
        lend_room();
    }
    if (!config_.sound_file.empty() && !wav_) {
        wav_ = std::make_unique<WavWriter>(config_.sound_file);
    }
}

namespace {

// The room is lent again only once it holds at least this much: the longest line (a text of 255
// bytes, each as \xNN) and then many short ones.
constexpr std::size_t room_lent = 16 * 1024;

}  // namespace

void SimHost::take_room() {
    const auto count = static_cast<std::size_t>(room_.next - room_start_);
    if (count == 0) return;
    trace_file_->wrote(count);
    trace_bytes_ += count;
    room_start_ = room_.next;
}

void SimHost::lend_room() {
    room_ = TraceRoom{};
    room_start_ = nullptr;
    if (!trace_file_ || trace_stopped_) return;
    std::span<char> room = trace_file_->free_room();
    if (room.size() < room_lent) {
        trace_file_->flush();
        room = trace_file_->free_room();
    }
    // Lines written in place never pass the limit: near it, each line comes to trace().
    const std::uint64_t left = config_.trace_limit - trace_bytes_;
    const std::size_t size = static_cast<std::size_t>(std::min<std::uint64_t>(room.size(), left));
    room_start_ = room.data();
    room_.next = room.data();
    room_.end = room.data() + size;
}

void SimHost::trace(std::string_view line) {
    take_room();
    if (trace_stopped_) return;  // the run is ending: what its end still reports is dropped
    if (line.size() + 1 > config_.trace_limit - trace_bytes_) {
        trace_stopped_ = true;
        lend_room();  // none any more
        throw HostStop{exit_trace_limit};
    }
    trace_bytes_ += line.size() + 1;
    if (trace_file_) {
        trace_file_->write_line(line);
        lend_room();
    } else {
        trace_.emplace_back(line);
    }
}

bool SimHost::finish_sound() {
    return !wav_ || wav_->finish(clock_us_);
}

bool SimHost::finish_trace() {
    take_room();
    room_ = TraceRoom{};
    room_start_ = nullptr;
    return !trace_file_ || trace_file_->close();
}

LocalTime SimHost::local_time() {
    return time_of_day_after(config_.start_time_cs, clock_us_);
}

void SimHost::poll(bool idle) {
    clock_us_ += 1;
    const bool delivered_before = delivered_;
    delivered_ = false;
    deliver_until(clock_us_);
    if (!idle || delivered_before || delivered_) return;
    // Waiting for input: move on to the next scripted action, or end the run.
    if (next_action_ == config_.script.size()) {
        script_ended_ = true;
        throw HostStop{124};
    }
    clock_us_ = std::max(clock_us_, config_.script[next_action_].time_us);
    deliver_until(clock_us_);
}

void SimHost::wait_until(std::int64_t deadline_us) {
    deliver_until(deadline_us);
    clock_us_ = std::max(clock_us_, deadline_us);
}

void SimHost::deliver_until(std::int64_t time_us) {
    while (next_action_ < config_.script.size() &&
           config_.script[next_action_].time_us <= time_us) {
        deliver(config_.script[next_action_++]);
        delivered_ = true;
    }
}

void SimHost::deliver(const Action& a) {
    switch (a.kind) {
        case Action::Kind::key:
            input_.push_key(a.code, a.scan);
            break;
        case Action::Kind::ctrl_break:
            input_.push_ctrl_break();
            break;
        case Action::Kind::pointer:
            input_.move_pointer(a.x, a.y);
            break;
        case Action::Kind::press:
        case Action::Kind::release:
            input_.set_button(a.button, a.kind == Action::Kind::press);
            break;
        case Action::Kind::snap:
            if (screen_ == nullptr || !write_screen_png(a.file, *screen_)) {
                failed_snaps_.push_back(a.file);
            }
            break;
        case Action::Kind::close:
            input_.push_close();
            break;
    }
}

void SimHost::speaker(bool on, std::uint16_t divisor) {
    const SpeakerChange change{clock_us_, on, divisor};
    if (config_.keep_sound) speaker_.push_back(change);
    if (wav_) wav_->change(change);
}

}  // namespace pelzak::sim
