/*
 * Keeps a playback's own time, as a clock value and the real time it was taken at, and tells the
 * program at each poll or wait whether to go on, hold, rest or leave. A seek is only noted at
 * first: the run is told to leave, and begin_run starts again from 0 towards the target.
 */
#include "host_kit/playback_clock.h"

#include <algorithm>

namespace pelzak {

std::int64_t PlaybackClock::now_us(std::int64_t real_us) const {
    // Paused or at full speed the clock moves only where the program waits: to the wait's end.
    if (paused_ || fast()) return clock_us_;
    return clock_us_ + (real_us - anchor_us_) * rate_;
}

std::int64_t PlaybackClock::position_us(std::int64_t real_us) const {
    if (seek_asked_us_) return *seek_asked_us_;
    if (seek_to_us_) return *seek_to_us_;
    return now_us(real_us);
}

// Must come before a change of rate or pause, so that the time already passed counts at the old
// setting.
void PlaybackClock::anchor(std::int64_t real_us) {
    clock_us_ = now_us(real_us);
    anchor_us_ = real_us;
}

void PlaybackClock::set_rate(int rate, std::int64_t real_us) {
    anchor(real_us);
    rate_ = std::max(0, rate);
}

void PlaybackClock::set_paused(bool paused, std::int64_t real_us) {
    anchor(real_us);
    paused_ = paused;
    if (!paused) stepping_ = false;
}

void PlaybackClock::step() {
    if (!paused_ || seek_to_us_) return;
    stepping_ = true;
    // The step lasts until reached reports a handover with a higher number than this one.
    step_from_ = handover_;
}

void PlaybackClock::seek(std::int64_t target_us) {
    seek_asked_us_ = std::max<std::int64_t>(0, target_us);
}

void PlaybackClock::begin_run(std::int64_t real_us) {
    clock_us_ = 0;
    anchor_us_ = real_us;
    handover_ = 0;
    stepping_ = false;
    // The pause and the rate carry over from the run before; a target of 0 is reached at once.
    seek_to_us_ = seek_asked_us_;
    seek_asked_us_.reset();
    if (seek_to_us_ && *seek_to_us_ <= 0) arrive(real_us);
}

// The caller sets clock_us_ first, since the pause freezes the clock at that value.
void PlaybackClock::arrive(std::int64_t real_us) {
    seek_to_us_.reset();
    paused_ = true;
    stepping_ = false;
    anchor_us_ = real_us;
}

void PlaybackClock::reached(std::uint64_t handover) {
    handover_ = handover;
    if (stepping_ && handover > step_from_) stepping_ = false;
}

PlaybackClock::Step PlaybackClock::at_poll() const {
    if (seek_asked_us_) return {Turn::leave};
    if (standing()) return {Turn::hold};
    return {Turn::go};
}

PlaybackClock::Step PlaybackClock::at_wait(std::int64_t deadline_us, std::int64_t real_us) {
    if (seek_asked_us_) return {Turn::leave};
    if (standing()) return {Turn::hold};
    const std::int64_t now = now_us(real_us);
    if (deadline_us <= now) return {Turn::go};
    if (seek_to_us_ && deadline_us > *seek_to_us_) {
        // The time sought comes within this wait: the clock stops there, the wait unfinished.
        clock_us_ = *seek_to_us_;
        arrive(real_us);
        return {Turn::hold};
    }
    if (stepping_ || fast()) {
        // A step, or full speed: the wait is over at once, its time passed.
        clock_us_ = deadline_us;
        anchor_us_ = real_us;
        if (seek_to_us_ && clock_us_ >= *seek_to_us_) arrive(real_us);
        return {Turn::go};
    }
    // Rounded up so the rest never ends short: 10 µs left at rate 4 gives 3 real µs, where 2 would
    // pass only 8.
    const std::int64_t real_left = (deadline_us - now + rate_ - 1) / rate_;
    return {Turn::rest, real_us + real_left};
}

}  // namespace pelzak
