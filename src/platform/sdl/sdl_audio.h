// The speaker on the sound device: every change gets its time on the host's clock and is played
// at its own sample, a fixed delay later, by the device's callback. Without a device the speaker
// is silent and nothing is said about it.
#pragma once

#include <SDL_audio.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

#include "platform/sdl/steady_clock.h"
#include "platform/speaker_synth.h"

namespace pelzak::sdl {

inline constexpr int audio_buffer_samples = 480;  // 10 ms
// From a change to its sample in the stream: one buffer and a margin for the callback's jitter.
inline constexpr std::int64_t audio_delay_us = 11'500;

struct AudioChoice {
    bool enabled = true;  // false: no sound device is opened, the speaker is silent
    int volume_percent = 100;
};

class SdlAudio {
  public:
    explicit SdlAudio(const SteadyClock& clock, AudioChoice choice = {});
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Whether a device plays the speaker; false while it is still being opened.
    bool has_device() const { return device_.load() != 0; }
    // Waits until the device is open or known to be missing.
    void wait_until_open();
    void speaker(bool on, std::uint16_t divisor);
    // While away the device stands still with the host's clock: nothing is played, and the
    // stream goes on from the same sample afterwards.
    void set_away(bool away);

  private:
    struct Change {
        std::int64_t time_us;
        bool on;
        std::uint16_t divisor;
    };

    void open_device();
    static void callback(void* self, Uint8* stream, int bytes);
    void fill(std::int16_t* samples, int count);
    std::int64_t time_of(std::int64_t sample) const;
    std::int64_t sample_at(std::int64_t time_us) const;
    void keep_up(std::int64_t now_us);

    const SteadyClock& clock_;
    const int volume_percent_;
    std::atomic<bool> away_{false};
    std::atomic<SDL_AudioDeviceID> device_{0};
    std::atomic<bool> no_device_{false};
    // Opening a sound device, or finding that there is none, can take a tenth of a second: it
    // happens beside the program's start, not in its way.
    std::thread opener_;

    std::mutex mutex_;  // guards the queue of changes
    std::array<Change, 256> queue_{};
    std::size_t queue_head_ = 0;
    std::size_t queue_count_ = 0;

    // The callback's own: the stream's sample 0 stands for the host time base_us_.
    SpeakerSynth synth_;
    bool started_ = false;
    std::int64_t base_us_ = 0;
    std::int64_t next_sample_ = 0;
    int late_callbacks_ = 0;
    std::int64_t least_lateness_us_ = 0;
};

}  // namespace pelzak::sdl
