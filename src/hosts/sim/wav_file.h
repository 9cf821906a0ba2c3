// The speaker's output as sound: the changes of its state rendered to 48000 Hz samples.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host_kit/speaker_synth.h"
#include "hosts/sim/output_file.h"

namespace pelzak::sim {

inline constexpr int sample_rate_hz = audio_rate_hz;

struct SpeakerChange {
    std::int64_t time_us = 0;
    bool on = false;
    std::uint16_t divisor = 0;
};

// Mono 16-bit samples from time 0 to end_us: a square wave of 1193181 / divisor Hz while the
// speaker sounds, zeros while it is silent.
std::vector<std::int16_t> render_speaker(const std::vector<SpeakerChange>& changes,
                                         std::int64_t end_us);

// The same sound as a RIFF WAVE file, PCM, mono, 16-bit, 48000 Hz, written as the run goes:
// each stretch of one state is rendered and written when the speaker next changes, so no more
// than a small block of samples is ever held; a silence is written as one run of zeros. A file
// longer than the format's 4 GiB is cut there.
class WavWriter {
  public:
    explicit WavWriter(const std::string& path);

    // The speaker's state from change.time_us on; times never go back.
    void change(const SpeakerChange& change);
    // Renders the rest up to end_us and fills in the header's sizes; false when the file could
    // not be written.
    bool finish(std::int64_t end_us);
    bool cut() const { return cut_; }

  private:
    void render_until(std::int64_t time_us);

    OutputFile file_;
    SpeakerSynth synth_{SpeakerSynth::Mode::ideal_square};
    std::vector<ScheduledChange> pending_;  // changes at the next sample to write
    std::int64_t next_ = 0;                 // the next sample to write
    bool cut_ = false;
};

}  // namespace pelzak::sim
