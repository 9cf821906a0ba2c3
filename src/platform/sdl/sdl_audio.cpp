#include "platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <limits>

namespace pelzak::sdl {

namespace {

// Callbacks this much later than their place, several in a row, mean the device stalled or its
// clock runs slow: the stream's times move on so that the delay stays what it is.
constexpr std::int64_t late_limit_us = 4'000;
constexpr int late_callbacks_limit = 3;

constexpr std::size_t changes_per_buffer = 64;

extern "C" void alsa_says_nothing(const char*, int, const char*, int, const char*, ...) {}

// ALSA's library writes its complaints (no sound card, say) on standard error, which is the
// player's terminal; a machine without sound plays silently instead. SDL loads the same library.
void quieten_alsa() {
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (alsa == nullptr) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(alsa_says_nothing);
    // Kept loaded: the handler must stay in place for as long as SDL may call ALSA.
}

}  // namespace

SdlAudio::SdlAudio(const SteadyClock& clock, AudioChoice choice)
    : clock_(clock), volume_percent_(choice.volume_percent) {
    if (!choice.enabled) {
        no_device_.store(true);
        return;
    }
    opener_ = std::thread([this] {
        open_device();
        SDL_TLSCleanup();  // SDL's per-thread data (its error text) goes with the thread
    });
}

void SdlAudio::open_device() {
    quieten_alsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        no_device_.store(true);
        return;
    }
    SDL_AudioSpec want{};
    want.freq = audio_rate_hz;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = audio_buffer_samples;
    want.callback = &SdlAudio::callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to what the device wants, and the callback always fills
    // 480 samples at 48000 Hz.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        no_device_.store(true);
        // Nothing to play on: let go of the sound system, which would look for devices forever.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    device_.store(device);
    SDL_PauseAudioDevice(device, away_.load() ? 1 : 0);
}

void SdlAudio::set_away(bool away) {
    away_.store(away);
    // Paused, the device calls back no more: its stream's time stands still with the host's.
    if (const SDL_AudioDeviceID device = device_.load(); device != 0)
        SDL_PauseAudioDevice(device, away ? 1 : 0);
}

void SdlAudio::wait_until_open() {
    if (opener_.joinable()) opener_.join();
}

SdlAudio::~SdlAudio() {
    wait_until_open();
    if (const SDL_AudioDeviceID device = device_.load(); device != 0) {
        SDL_CloseAudioDevice(device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudio::speaker(bool on, std::uint16_t divisor) {
    // While the device is being opened the changes wait in the queue: they are in the past when
    // it starts, and the speaker's state at that moment is where it starts.
    if (no_device_.load()) return;
    // The time is taken under the lock: a callback that has read the clock finds every change
    // made before that moment in the queue.
    std::lock_guard lock(mutex_);
    const Change change{clock_.now_us(), on, divisor};
    if (queue_count_ == queue_.size()) {
        queue_head_ = (queue_head_ + 1) % queue_.size();  // the oldest one is long overdue
        --queue_count_;
    }
    queue_[(queue_head_ + queue_count_) % queue_.size()] = change;
    ++queue_count_;
}

void SdlAudio::callback(void* self, Uint8* stream, int bytes) {
    static_cast<SdlAudio*>(self)->fill(reinterpret_cast<std::int16_t*>(stream),
                                       bytes / static_cast<int>(sizeof(std::int16_t)));
}

std::int64_t SdlAudio::time_of(std::int64_t sample) const {
    return base_us_ + sample * 1'000'000 / audio_rate_hz;
}

std::int64_t SdlAudio::sample_at(std::int64_t time_us) const {
    const std::int64_t since = time_us - base_us_;
    return since >= 0 ? (since * audio_rate_hz + 500'000) / 1'000'000 : 0;
}

void SdlAudio::keep_up(std::int64_t now_us) {
    const std::int64_t lateness = now_us - (time_of(next_sample_) + audio_delay_us);
    if (lateness <= late_limit_us) {
        late_callbacks_ = 0;
        least_lateness_us_ = std::numeric_limits<std::int64_t>::max();
        return;
    }
    least_lateness_us_ = std::min(least_lateness_us_, lateness);
    if (++late_callbacks_ < late_callbacks_limit) return;
    base_us_ += least_lateness_us_;
    late_callbacks_ = 0;
    least_lateness_us_ = std::numeric_limits<std::int64_t>::max();
}

void SdlAudio::fill(std::int16_t* samples, int count) {
    std::array<ScheduledChange, changes_per_buffer> changes;
    std::size_t change_count = 0;
    {
        std::unique_lock lock(mutex_);
        std::int64_t now = clock_.now_us();
        if (!started_) {
            started_ = true;
            base_us_ = now - audio_delay_us;
        }
        keep_up(now);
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
        const std::int64_t end_sample = next_sample_ + count;
        while (queue_count_ > 0 && change_count < changes.size()) {
            const Change& c = queue_[queue_head_];
            const std::int64_t sample = sample_at(c.time_us);
            if (sample >= end_sample) break;
            changes[change_count++] = ScheduledChange{sample, c.on, c.divisor};
            queue_head_ = (queue_head_ + 1) % queue_.size();
            --queue_count_;
        }
    }
    synth_.render(std::span(samples, static_cast<std::size_t>(count)), next_sample_,
                  std::span(changes.data(), change_count));
    if (volume_percent_ < 100) {
        for (int i = 0; i < count; ++i)
            samples[i] = static_cast<std::int16_t>(samples[i] * volume_percent_ / 100);
    }
    next_sample_ += count;
}

}  // namespace pelzak::sdl
