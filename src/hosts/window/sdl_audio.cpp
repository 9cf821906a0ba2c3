#include "hosts/window/sdl_audio.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include "hosts/window/sdl_subsystems.h"

namespace pelzak::sdl {

namespace {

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

// Devices that write a file or nothing play on no clock of their own; the stream keeps the
// host's time with them.
bool device_has_clock() {
    const char* driver = SDL_GetCurrentAudioDriver();
    return driver == nullptr ||
           (std::strcmp(driver, "disk") != 0 && std::strcmp(driver, "dummy") != 0);
}

}  // namespace

SdlAudio::SdlAudio(const SteadyClock& clock, AudioChoice choice)
    : clock_(clock),
      stream_(clock_, true),
      enabled_(choice.enabled),
      volume_percent_(choice.muted ? 0 : choice.volume_percent),
      close_after_silence_us_(choice.close_after_silence_us) {
    if (!enabled_) {
        no_device_.store(true);
        first_open_done_ = true;
    }
}

void SdlAudio::start() {
    if (!enabled_ || device_thread_.joinable()) return;
    device_thread_ = std::thread([this] {
        run_device();
        SDL_TLSCleanup();  // SDL's per-thread data (its error text) goes with the thread
    });
}

SDL_AudioDeviceID SdlAudio::open_device() {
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
    return SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
}

void SdlAudio::run_device() {
    quieten_alsa();
    SDL_AudioDeviceID device = 0;
    if (start_sdl_part(SDL_INIT_AUDIO) == 0) {
        stream_.set_follow_device(device_has_clock());
        device = open_device();
        // Nothing to play on: let go of the sound system, which would look for devices forever.
        if (device == 0) stop_sdl_part(SDL_INIT_AUDIO);
    }
    std::unique_lock lock(state_mutex_);
    first_open_done_ = true;
    if (device == 0) {
        no_device_.store(true);
        state_changed_.notify_all();
        return;
    }
    device_.store(device);
    SDL_PauseAudioDevice(device, away_.load() ? 1 : 0);
    state_changed_.notify_all();
    for (;;) {
        if (device != 0) {
            // Open: until the callback finds the speaker silent for long enough. The callback
            // takes no lock of this thread's (SDL holds the device's own while it runs), so its
            // note is looked at now and then as well as when it tells.
            woken_ = false;
            while (!ending_ && !quiet_noted_.load())
                state_changed_.wait_for(lock, std::chrono::milliseconds(250));
            if (ending_) break;
            // Input or a change came after the callback looked: the device stays. Input stores
            // its time before it looks at the note, and the note is cleared only after the
            // device is marked closed, so input either is seen here or wakes the thread.
            if (woken_ || input_within(close_after_silence_us_) || !stream_.hold_if_silent()) {
                quiet_noted_.store(false);
                continue;
            }
            // Closed under the lock, so that nobody pauses the device meanwhile; its callback
            // takes no lock of this thread's.
            SDL_CloseAudioDevice(device);
            device = 0;
            device_.store(0);
            quiet_noted_.store(false);
            stream_.restart();
        }
        // Closed: until input or a speaker change.
        state_changed_.wait(lock, [this] { return ending_ || woken_; });
        if (ending_) break;
        woken_ = false;
        lock.unlock();
        device = open_device();  // 0 when the device went away: silent until the next wake
        lock.lock();
        if (device == 0) continue;
        device_.store(device);
        SDL_PauseAudioDevice(device, away_.load() ? 1 : 0);
    }
    lock.unlock();
    if (device != 0) SDL_CloseAudioDevice(device);
    device_.store(0);
}

void SdlAudio::input_came() {
    last_input_us_.store(clock_.now_us());
    wake_if_closing();
}

void SdlAudio::wake_if_closing() {
    // An open device that the callback has not found silent needs no word: the callback sees
    // the input's time, or the stream its change, when it next looks.
    if (device_.load() != 0 && !quiet_noted_.load()) return;
    wake();
}

void SdlAudio::wake() {
    if (no_device_.load()) return;
    std::lock_guard lock(state_mutex_);
    woken_ = true;
    state_changed_.notify_all();
}

void SdlAudio::set_away(bool away) {
    std::lock_guard lock(state_mutex_);
    away_.store(away);
    // Paused, the device calls back no more: its stream's time stands still with the host's.
    if (const SDL_AudioDeviceID device = device_.load(); device != 0)
        SDL_PauseAudioDevice(device, away ? 1 : 0);
}

void SdlAudio::set_volume(int volume_percent, bool muted) {
    volume_percent_.store(muted ? 0 : std::clamp(volume_percent, 0, 100));
}

void SdlAudio::wait_until_open() {
    start();
    std::unique_lock lock(state_mutex_);
    state_changed_.wait(lock, [this] { return first_open_done_; });
}

SdlAudio::~SdlAudio() {
    if (device_thread_.joinable()) {
        {
            std::lock_guard lock(state_mutex_);
            ending_ = true;
            state_changed_.notify_all();
        }
        device_thread_.join();
        if (!no_device_.load()) stop_sdl_part(SDL_INIT_AUDIO);
    }
}

void SdlAudio::speaker(bool on, std::uint16_t divisor) {
    // While the device is being opened the changes wait in the queue: they are in the past when
    // it starts, and the speaker's state at that moment is where it starts.
    if (no_device_.load()) return;
    if (!device_thread_.joinable()) {
        // The speaker starts silent: silence before the device is begun changes nothing (kept,
        // it would be played first, and the tones after it as late); a tone begins it.
        if (!on) return;
        start();
    }
    stream_.speaker(on, divisor);
    wake_if_closing();
}

void SdlAudio::callback(void* self, Uint8* stream, int bytes) {
    auto& audio = *static_cast<SdlAudio*>(self);
    const int count = bytes / static_cast<int>(sizeof(std::int16_t));
    auto* samples = reinterpret_cast<std::int16_t*>(stream);
    audio.stream_.fill(samples, count);
    if (const int volume = audio.volume_percent_.load(); volume < 100) {
        for (int i = 0; i < count; ++i)
            samples[i] = static_cast<std::int16_t>(samples[i] * volume / 100);
    }
    if (!audio.quiet_noted_.load() && audio.stream_.quiet_for(audio.close_after_silence_us_) &&
        !audio.input_within(audio.close_after_silence_us_)) {
        audio.quiet_noted_.store(true);
        audio.state_changed_.notify_all();
    }
}

}  // namespace pelzak::sdl
