// The speaker's output as sound: the changes of its state rendered to 48000 Hz samples.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pelzak::sim {

inline constexpr int sample_rate_hz = 48000;

struct SpeakerChange {
    std::int64_t time_us = 0;
    bool on = false;
    std::uint16_t divisor = 0;
};

// Mono 16-bit samples from time 0 to end_us: a square wave of 1193181 / divisor Hz while the
// speaker sounds, zeros while it is silent.
std::vector<std::int16_t> render_speaker(const std::vector<SpeakerChange>& changes,
                                         std::int64_t end_us);

// The same sound as a RIFF WAVE file, PCM, mono, 16-bit, 48000 Hz. False when the file cannot
// be written.
bool write_wav(const std::string& path, const std::vector<SpeakerChange>& changes,
               std::int64_t end_us);

}  // namespace pelzak::sim
