// The speaker on the sound device: every change gets its time on the host's clock and is played
// at its own sample, a fixed delay later, by the device's callback (SpeakerStream). Without a
// device the speaker is silent and nothing is said about it. After a few seconds of silence the
// device is closed, so that nothing wakes the program while it waits; the next input or speaker
// change opens it again, before a tone that follows a key can start; input counts as sound for
// the silence, so a key keeps the device open for the tone it may lead to. Input on an open
// device costs a clock reading and two atomic loads: no lock, no wake. The device is first opened
// by start(), which the host calls once its first frame is shown (or the first tone comes
// before): finding a sound system can take longer than the whole window's start, SDL starts its
// parts one at a time, and the device's thread alone would slow SDL's start of the window.
#pragma once

#include <SDL_audio.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "hosts/window/speaker_stream.h"
#include "hosts/window/steady_clock.h"

namespace pelzak::sdl {

inline constexpr int audio_buffer_samples = 480;  // 10 ms

struct AudioChoice {
    bool enabled = true;  // false: no sound device is opened, the speaker is silent
    int volume_percent = 100;
    bool muted = false;  // the device plays silence until the sound is turned back on
    // Silence this long (no speaker change and no input) closes the device until the next input
    // or speaker change.
    std::int64_t close_after_silence_us = 3'000'000;
};

class SdlAudio {
  public:
    explicit SdlAudio(const SteadyClock& clock, AudioChoice choice = {});
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Whether a device plays the speaker now; false while it is being opened and while it is
    // closed for the silence.
    bool has_device() const { return device_.load() != 0; }
    // Begins opening the device, beside the program; once only. A tone begins it too.
    void start();
    // Waits until the device is open or known to be missing.
    void wait_until_open();
    void speaker(bool on, std::uint16_t divisor);
    // Input that may lead to a tone came (a key or a button, never a move of the pointer): a
    // device closed for the silence opens again now, and an open one stays open.
    void input_came();
    // While away the device stands still with the host's clock: nothing is played, and the
    // stream goes on from the same sample afterwards.
    void set_away(bool away);
    // The loudness (0 to 100 percent) and the mute, from the next buffer the device asks for.
    void set_volume(int volume_percent, bool muted);

  private:
    class Clock final : public SpeakerStream::Clock {
      public:
        explicit Clock(const SteadyClock& clock) : clock_(clock) {}
        std::int64_t now_us() const override { return clock_.now_us(); }
        void sleep_until(std::int64_t time_us) const override { clock_.sleep_until(time_us); }

      private:
        const SteadyClock& clock_;
    };

    // The device's own thread: opens it, closes it after the silence, opens it again when woken.
    void run_device();
    SDL_AudioDeviceID open_device();
    // Tells the device's thread that sound may follow, where it may close or has closed the
    // device.
    void wake_if_closing();
    void wake();
    bool input_within(std::int64_t span_us) const {
        return clock_.now_us() - last_input_us_.load() < span_us;
    }
    static void callback(void* self, Uint8* stream, int bytes);

    Clock clock_;
    SpeakerStream stream_;
    const bool enabled_;
    std::atomic<int> volume_percent_;  // 0 while muted: what the callback scales by
    const std::int64_t close_after_silence_us_;
    std::atomic<bool> away_{false};
    std::atomic<SDL_AudioDeviceID> device_{0};
    std::atomic<bool> no_device_{false};

    std::mutex state_mutex_;  // guards the flags below, and pausing against closing
    std::condition_variable state_changed_;
    bool first_open_done_ = false;
    bool woken_ = false;
    bool ending_ = false;
    // The callback's: silent long enough to close. It stays set until the device is closed or
    // kept, so that input that comes meanwhile sees it and wakes the thread.
    std::atomic<bool> quiet_noted_{false};
    std::atomic<std::int64_t> last_input_us_{INT64_MIN / 2};  // on the host's clock
    // Opening a sound device, or finding that there is none, can take a tenth of a second: it
    // happens beside the program, not in its way.
    std::thread device_thread_;
};

}  // namespace pelzak::sdl
