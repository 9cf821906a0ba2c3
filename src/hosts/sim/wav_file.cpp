/*
 * Turns changes of the speaker's state into 16-bit samples, either all at once in a vector or
 * block by block into a WAV file. In WavWriter each change first brings the file up to its own
 * time in the state before it, then waits in pending_ for the next stretch to be rendered. finish
 * renders the last stretch, then goes back to put the sizes into the header, so it has to come
 * after the last change.
 */
#include "hosts/sim/wav_file.h"

#include <algorithm>
#include <array>
#include <span>

#include "host_kit/speaker_synth.h"

namespace pelzak::sim {

namespace {

constexpr std::uint32_t header_bytes = 44;
// The most samples whose bytes the header's 32-bit sizes can count.
constexpr std::int64_t max_samples = (0xFFFF'FFFFLL - (header_bytes - 8)) / 2;

// Past about three years the count stops growing; such a file is cut long before.
constexpr std::int64_t latest_sample_us = 100'000'000'000'000;

// Rounds to the nearest sample: at 48000 Hz, 10 us gives sample 0 and 20 us gives sample 1. The
// cap keeps the product at 4.8e18 at most, within 64 bits.
std::int64_t sample_at(std::int64_t time_us) {
    return (std::min(time_us, latest_sample_us) * sample_rate_hz + 500'000) / 1'000'000;
}

std::string le32(std::uint32_t v) {
    return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
            static_cast<char>(v >> 24)};
}

std::string le16(std::uint16_t v) {
    return {static_cast<char>(v), static_cast<char>(v >> 8)};
}

// The RIFF size leaves out its own first 8 bytes, hence 36 and not 44 on top of the data.
std::string header(std::uint32_t data_bytes) {
    return "RIFF" + le32(36 + data_bytes) + "WAVEfmt " + le32(16) + le16(1) /* PCM */ +
           le16(1) /* mono */ + le32(sample_rate_hz) + le32(sample_rate_hz * 2) + le16(2) +
           le16(16) + "data" + le32(data_bytes);
}

ScheduledChange at_its_sample(const SpeakerChange& c) {
    return ScheduledChange{sample_at(c.time_us), c.on, c.divisor};
}

}  // namespace

std::vector<std::int16_t> render_speaker(const std::vector<SpeakerChange>& changes,
                                         std::int64_t end_us) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(sample_at(end_us)));
    std::vector<ScheduledChange> scheduled;
    for (const SpeakerChange& c : changes)
        scheduled.push_back(at_its_sample(c));
    SpeakerSynth synth(SpeakerSynth::Mode::ideal_square);
    synth.render(samples, 0, scheduled);
    return samples;
}

WavWriter::WavWriter(const std::string& path) : file_(path) {
    // Holds the place of the header, which finish overwrites with one of the same length.
    file_.write(header(0));
}

void WavWriter::change(const SpeakerChange& change) {
    // Changes that round to the same sample render nothing in between and gather in pending_ in
    // their order.
    render_until(change.time_us);
    pending_.push_back(at_its_sample(change));
}

void WavWriter::render_until(std::int64_t time_us) {
    std::int64_t stop = sample_at(time_us);
    if (stop > max_samples) {
        stop = max_samples;
        cut_ = true;
    }
    std::array<std::int16_t, 4096> samples;
    std::array<char, 2 * samples.size()> bytes;
    while (next_ < stop) {
        // A silence is a run of zero samples: it goes to the file as one, without rendering.
        if (pending_.empty() && synth_.silent()) {
            file_.write_zeros(static_cast<std::uint64_t>(stop - next_) * 2);
            next_ = stop;
            break;
        }
        const auto count =
            static_cast<std::size_t>(std::min<std::int64_t>(samples.size(), stop - next_));
        synth_.render(std::span(samples.data(), count), next_, pending_);
        // The changes belong to the first sample of this block; later blocks of the stretch get
        // none and go on from the synth's own state.
        pending_.clear();
        for (std::size_t i = 0; i < count; ++i) {
            const auto s = static_cast<std::uint16_t>(samples[i]);
            // Low byte first, as WAV wants it, whatever the machine's byte order.
            bytes[2 * i] = static_cast<char>(s);
            bytes[2 * i + 1] = static_cast<char>(s >> 8);
        }
        file_.write(std::string_view(bytes.data(), 2 * count));
        next_ += static_cast<std::int64_t>(count);
    }
}

bool WavWriter::finish(std::int64_t end_us) {
    render_until(end_us);
    // The cut in render_until keeps this within 32 bits: at most 2147483629 samples, or 4294967258
    // bytes, and the header's 36 more still fit.
    file_.rewrite(0, header(static_cast<std::uint32_t>(next_ * 2)));
    return file_.close();
}

}  // namespace pelzak::sim
