#include "hosts/window/speaker_stream.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace pelzak::sdl {

namespace {

constexpr std::size_t changes_per_buffer = 64;
constexpr double nominal_us_per_sample = 1e6 / audio_rate_hz;

// How the stream follows the device's callbacks: each one moves the expected time of the next
// by a small part of how far off it came, and the length of a sample by a smaller one still, so
// that a callback's own jitter (a millisecond or so) moves a tone's edges by microseconds while
// a clock off by a percent is followed within a few seconds.
constexpr double follow_time = 0.02;
constexpr double follow_rate = 5e-8;  // per microsecond off
// Sound cards keep time to a fraction of a percent; further off is the callbacks' noise.
constexpr double most_rate_off = 0.02;
// A callback this far from its time is no jitter: the device stalled or the machine slept. The
// stream starts its time anew there rather than running fast or slow to catch up.
constexpr double stall_us = 40'000;
constexpr double most_off_us = 5'000;

}  // namespace

SpeakerStream::SpeakerStream(const Clock& clock, bool follow_device)
    : clock_(clock), follow_device_(follow_device) {}

void SpeakerStream::speaker(bool on, std::uint16_t divisor) {
    // The time is taken under the lock: a callback that has read the clock finds every change
    // made before that moment in the queue.
    std::lock_guard lock(mutex_);
    const Change change{clock_.now_us(), on, divisor};
    last_change_us_ = change.time_us;
    if (queue_count_ == queue_.size()) {
        queue_head_ = (queue_head_ + 1) % queue_.size();  // the oldest one is long overdue
        --queue_count_;
    }
    queue_[(queue_head_ + queue_count_) % queue_.size()] = change;
    ++queue_count_;
}

bool SpeakerStream::hold_if_silent() {
    std::lock_guard lock(mutex_);
    if (queue_count_ > 0 || !synth_.silent()) return false;
    held_ = true;
    return true;
}

void SpeakerStream::restart() {
    std::lock_guard lock(mutex_);
    started_ = false;
    held_ = false;
}

bool SpeakerStream::quiet_for(std::int64_t quiet_us) {
    std::lock_guard lock(mutex_);
    return started_ && synth_.silent() && queue_count_ == 0 &&
           last_fill_us_ - last_change_us_ >= quiet_us;
}

std::int64_t SpeakerStream::time_of(std::int64_t sample) const {
    return static_cast<std::int64_t>(
        std::llround(expected_us_ - audio_delay_us + (sample - next_sample_) * us_per_sample_));
}

std::int64_t SpeakerStream::sample_at(std::int64_t time_us) const {
    const double since = time_us - (expected_us_ - audio_delay_us);
    // A change from before the buffer (late, or waiting while the device opened) plays at once.
    return next_sample_ + std::max<std::int64_t>(0, std::llround(since / us_per_sample_));
}

void SpeakerStream::follow(double now) {
    const double off = now - expected_us_;
    if (std::abs(off) > stall_us) {
        expected_us_ = now;
        return;
    }
    const double clamped = std::clamp(off, -most_off_us, most_off_us);
    expected_us_ += follow_time * clamped;
    us_per_sample_ = std::clamp(us_per_sample_ * (1 + follow_rate * clamped),
                                nominal_us_per_sample * (1 - most_rate_off),
                                nominal_us_per_sample * (1 + most_rate_off));
}

void SpeakerStream::fill(std::int16_t* samples, int count) {
    std::array<ScheduledChange, changes_per_buffer> changes;
    std::size_t change_count = 0;
    {
        std::unique_lock lock(mutex_);
        if (held_) {
            std::fill(samples, samples + count, std::int16_t{0});
            return;
        }
        std::int64_t now = clock_.now_us();
        if (!started_) {
            started_ = true;
            expected_us_ = static_cast<double>(now);
            lag_us_ = 0;
            // A device that took longer to open than the delay: the changes that waited meanwhile
            // play from the first sample on, all as far apart as they were made, and the whole
            // stream lags by that much until the speaker is next silent.
            if (queue_count_ > 0) {
                const double oldest = static_cast<double>(queue_[queue_head_].time_us);
                lag_us_ = std::max(0.0, now - audio_delay_us - oldest);
                expected_us_ -= lag_us_;
            }
        } else {
            if (lag_us_ > 0 && synth_.silent() && queue_count_ == 0) {
                expected_us_ += lag_us_;  // in the silence, the delay becomes the usual one again
                lag_us_ = 0;
            }
            const double callback_us = now - lag_us_;
            if (follow_device_) {
                follow(callback_us);
            } else if (callback_us - expected_us_ > stall_us) {
                expected_us_ = callback_us;
            } else if (callback_us > expected_us_ && synth_.silent()) {
                // A device without a clock of its own asks when it likes: one that sleeps a
                // buffer's length between its calls asks a little later each time. While the
                // speaker is silent the stream's time catches up with the call, as far as a
                // change that waits allows (it keeps its place after the buffer's start), so
                // every tone starts the same delay after sound_on and no tone is stretched or
                // cut. Only a stall moves the time in the middle of a tone.
                double catch_up = callback_us;
                if (queue_count_ > 0) {
                    catch_up = std::min(catch_up, static_cast<double>(queue_[queue_head_].time_us) +
                                                      audio_delay_us);
                }
                expected_us_ = std::max(expected_us_, catch_up);
            }
        }
        // The buffer stands for a stretch of the host's time that must be over before it is
        // filled, or changes still to come in it would be missed: a device that asks too early
        // (one that writes to a file, say) is made to keep time.
        const std::int64_t buffer_end_us = time_of(next_sample_ + count);
        while (buffer_end_us > now) {
            lock.unlock();
            clock_.sleep_until(buffer_end_us);  // again if a signal cut it short
            lock.lock();
            now = clock_.now_us();
        }
        last_fill_us_ = now;
        const std::int64_t end_sample = next_sample_ + count;
        while (queue_count_ > 0 && change_count < changes.size()) {
            const Change& c = queue_[queue_head_];
            const std::int64_t sample = sample_at(c.time_us);
            if (sample >= end_sample) break;
            changes[change_count++] = ScheduledChange{sample, c.on, c.divisor};
            queue_head_ = (queue_head_ + 1) % queue_.size();
            --queue_count_;
        }
        // Rendered under the lock too (a few microseconds): quiet_for reads the synthesizer.
        synth_.render(std::span(samples, static_cast<std::size_t>(count)), next_sample_,
                      std::span(changes.data(), change_count));
        next_sample_ += count;
        expected_us_ += count * us_per_sample_;
    }
}

}  // namespace pelzak::sdl
