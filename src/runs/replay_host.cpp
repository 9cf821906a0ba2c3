#include "runs/replay_host.h"

#include "pc/own/poll_site.h"

namespace pelzak {

LocalTime RecordingHost::local_time() {
    const LocalTime t = inner_.local_time();
    replay_.times.push_back(ReplayTime{handover_, t});
    return t;
}

void RecordingHost::poll(bool idle) {
    if (!idle) ++handover_;
    idle_ = idle;
    site_ = poll_site();
    taking_ = true;
    inner_.poll(idle);
}

void RecordingHost::wait_until(std::int64_t deadline_us) {
    ++handover_;
    idle_ = false;
    taking_ = true;
    inner_.wait_until(deadline_us);
}

void RecordingHost::enter(const InputEvent& event) {
    entered_.push_back(event);
    HostWrapper::enter(event);
}

void RecordingHost::take_input() {
    if (!taking_) {
        // The platform takes input without a poll or a wait first: a hand-over point of its own.
        ++handover_;
        idle_ = false;
    }
    taking_ = false;
    inner_.take_input();
    if (entered_.empty()) return;
    const std::int64_t now_us = inner_.now_us();
    for (const InputEvent& event : entered_)
        replay_.events.push_back(ReplayEvent{handover_, idle_, idle_ ? site_ : 0, now_us, event});
    entered_.clear();
}

bool RecordingHost::has_mouse() {
    replay_.mouse = inner_.has_mouse();
    return replay_.mouse;
}

LocalTime ReplayingHost::local_time() {
    if (next_time_ == replay_.times.size() || replay_.times[next_time_].handover != handover_) {
        depart("the program asks for the time of day where the replay has none");
    }
    return replay_.times[next_time_++].time;
}

void ReplayingHost::poll(bool idle) {
    watch_player();
    taking_ = true;
    if (!idle) {
        ++handover_;
        idle_polls_ = 0;
        inner_.poll(false);
        release(false);
        return;
    }
    // The program only polls: the replay's next input must be the one that came here, at the
    // poll that took it; the program goes round its few polls until it makes that one.
    const bool input_here = next_event_ < replay_.events.size() &&
                            replay_.events[next_event_].handover == handover_ &&
                            replay_.events[next_event_].idle;
    if (input_here && replay_.events[next_event_].site == poll_site()) {
        idle_polls_ = 0;
        inner_.poll(false);
        inner_.wait_until(replay_.events[next_event_].time_us);  // nothing happens before its time
        release(true);
        return;
    }
    // A program that found nothing here may still go on by itself (see max_idle_round); one that
    // goes round and round its polls waits for input.
    if (++idle_polls_ <= max_idle_round) {
        inner_.poll(false);
        return;
    }
    if (input_here) depart("the program waits for input at other polls than the replay's");
    if (next_event_ < replay_.events.size()) {
        depart("the program waits for input that the replay gives elsewhere");
    }
    // A run that ended waiting for more input (a used-up script) ends the same way again.
    if (replay_.status && *replay_.status != 124) {
        depart("the program waits for input after the replay's last input");
    }
    // A recording cut short while the program ran ends like a used-up script.
    used_up_ = true;
    throw HostStop{124};
}

void ReplayingHost::wait_until(std::int64_t deadline_us) {
    ++handover_;
    idle_polls_ = 0;
    taking_ = true;
    inner_.wait_until(deadline_us);
    watch_player();
    release(false);
}

void ReplayingHost::release(bool idle) {
    std::size_t i = next_event_;
    while (i < replay_.events.size() && replay_.events[i].handover == handover_ &&
           replay_.events[i].idle == idle) {
        ++i;
    }
    releasable_ = i;
    if (i < replay_.events.size() && replay_.events[i].handover < handover_) {
        depart("the run went past a recorded input without taking it");
    }
}

void ReplayingHost::take_input() {
    if (!taking_) {
        ++handover_;
        idle_polls_ = 0;
        release(false);
    }
    taking_ = false;
    while (next_event_ < releasable_)
        HostWrapper::enter(replay_.events[next_event_++].event);
}

void ReplayingHost::trace(std::string_view line) {
    last_call_.assign(line);
    if (inner_.tracing()) inner_.trace(line);
}

void ReplayingHost::enter(const InputEvent& event) {
    const bool esc = event.kind == InputEvent::Kind::key && event.code == 27;
    if (stop_on_player_ && (esc || event.kind == InputEvent::Kind::close)) player_stops_ = true;
}

void ReplayingHost::watch_player() {
    inner_.take_input();  // the player's input is gone, as if taken
    if (player_stops_) {
        stopped_by_player_ = true;
        throw HostStop{0};
    }
}

int ReplayingHost::finish(int status) {
    if (status == exit_replay_departs && !departure_.empty()) return status;
    if (used_up_ || stopped_by_player_) return status;
    std::string why;
    if (next_event_ < replay_.events.size()) {
        why = "the run ended before the replay's input was used up";
    } else if (replay_.status && *replay_.status != status) {
        why = "the run ended with status " + std::to_string(status) +
              " where the replay ended with " + std::to_string(*replay_.status);
    }
    if (why.empty()) return status;
    departure_ = why + " (hand-over " + std::to_string(handover_) +
                 ", last call: " + (last_call_.empty() ? "none" : last_call_) + ")";
    return exit_replay_departs;
}

void ReplayingHost::depart(const std::string& why) {
    departure_ = why + " (hand-over " + std::to_string(handover_) +
                 ", last call: " + (last_call_.empty() ? "none" : last_call_) + ")";
    throw HostStop{exit_replay_departs};
}

}  // namespace pelzak
