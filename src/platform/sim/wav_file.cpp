/*
 * Renders speaker changes as a square wave, either into memory or block by block into a WAV file.
 * Both ways go through render_block, where a change that is on sounds until the next change, or
 * until end_us if it is the last. The wave is counted from the tone's own start, not the block's,
 * so the cuts between blocks leave no trace in the sound. The changes must be in time order, since
 * each one's end is read from its successor.
 */
#include "platform/sim/wav_file.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "platform/speaker.h"

namespace pelzak::sim {

namespace {

constexpr std::int16_t amplitude = 8000;

// Rounds to the nearest sample: 10 µs is 0.48 of a sample and gives 0, 11 µs gives 1. Both ends of
// a tone are rounded here, so one tone stops exactly where the next begins.
std::int64_t sample_at(std::int64_t time_us) {
    return (time_us * sample_rate_hz + 500'000) / 1'000'000;
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// Low byte first, as RIFF requires, whatever the byte order of the machine.
void put_u32(std::FILE* f, std::uint32_t v) {
    const unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                static_cast<unsigned char>(v >> 16),
                                static_cast<unsigned char>(v >> 24)};
    std::fwrite(b, 1, 4, f);
}

void put_u16(std::FILE* f, std::uint16_t v) {
    const unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
    std::fwrite(b, 1, 2, f);
}

// Samples from first on, as many as out holds.
void render_block(const std::vector<SpeakerChange>& changes, std::int64_t end_us,
                  std::int64_t first, std::vector<std::int16_t>& out) {
    // write_wav reuses its buffer, so the last block's samples must be cleared for the silences.
    std::fill(out.begin(), out.end(), 0);
    const std::int64_t stop = first + static_cast<std::int64_t>(out.size());
    for (std::size_t i = 0; i < changes.size(); ++i) {
        const SpeakerChange& c = changes[i];
        // A divisor of 0 would also make per zero, and the division below would fail.
        if (!c.on || c.divisor == 0) continue;
        const std::int64_t tone_start = sample_at(c.time_us);
        const std::int64_t tone_end =
            i + 1 < changes.size() ? sample_at(changes[i + 1].time_us) : sample_at(end_us);
        // Half periods counted in whole numbers: sample n is in half period
        // n × 2 × 1193181 / (48000 × divisor) of the tone.
        const std::int64_t per = std::int64_t{sample_rate_hz} * c.divisor;
        for (std::int64_t n = std::max(tone_start, first); n < std::min(tone_end, stop); ++n) {
            // Even halves are high, odd ones low. With divisor 1193, samples 0 to 23 of the tone
            // fall in half 0 and sample 24 starts half 1.
            const std::int64_t half = (n - tone_start) * 2 * pit_frequency_hz / per;
            out[static_cast<std::size_t>(n - first)] = half % 2 == 0 ? amplitude : -amplitude;
        }
    }
}

}  // namespace

std::vector<std::int16_t> render_speaker(const std::vector<SpeakerChange>& changes,
                                         std::int64_t end_us) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(sample_at(end_us)));
    render_block(changes, end_us, 0, samples);
    return samples;
}

bool write_wav(const std::string& path, const std::vector<SpeakerChange>& changes,
               std::int64_t end_us) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) return false;
    std::FILE* f = file.get();
    const std::int64_t total = sample_at(end_us);
    const auto data_bytes = static_cast<std::uint32_t>(total * 2);
    std::fwrite("RIFF", 1, 4, f);
    // The size counts what follows this field: 36 bytes of header and the data. One second of
    // sound gives 96036.
    put_u32(f, 36 + data_bytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    put_u32(f, 16);
    put_u16(f, 1);  // PCM
    put_u16(f, 1);  // mono
    put_u32(f, sample_rate_hz);
    put_u32(f, sample_rate_hz * 2);
    put_u16(f, 2);
    put_u16(f, 16);
    std::fwrite("data", 1, 4, f);
    put_u32(f, data_bytes);
    // Rendered a block at a time: a long run's sound never has to be held whole.
    constexpr std::int64_t block = 1 << 16;
    std::vector<std::int16_t> samples;
    std::vector<unsigned char> bytes;
    for (std::int64_t first = 0; first < total; first += block) {
        // The last block is cut to what remains: 100000 samples go out as 65536 and 34464.
        samples.resize(static_cast<std::size_t>(std::min(block, total - first)));
        render_block(changes, end_us, first, samples);
        bytes.resize(samples.size() * 2);
        for (std::size_t i = 0; i < samples.size(); ++i) {
            // Made unsigned to split the two's complement bits: -8000 is E0C0 in hexadecimal and
            // is written as C0, E0.
            const auto s = static_cast<std::uint16_t>(samples[i]);
            bytes[2 * i] = static_cast<unsigned char>(s);
            bytes[2 * i + 1] = static_cast<unsigned char>(s >> 8);
        }
        std::fwrite(bytes.data(), 1, bytes.size(), f);
    }
    // The writes above are not checked one by one; the stream's error flag stays set, so one check
    // after the flush covers them.
    return std::fflush(f) == 0 && !std::ferror(f);
}

}  // namespace pelzak::sim
