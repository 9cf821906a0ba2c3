// The platform's speaker synthesizer as a WebAssembly module of its own, for the page's audio
// worklet (web/speaker-worklet.js): a few plain functions over one SpeakerSynth, and no imports,
// so that the worklet instantiates it by itself on the audio thread and renders every quantum
// with the same code that the window and the simulator's WAV use.
#include <emscripten/em_macros.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "host_kit/speaker_synth.h"

namespace {

// Web Audio renders 128 frames at a time; a change is handed over in the quantum it falls in.
constexpr std::size_t most_samples = 128;
constexpr std::size_t most_changes = 64;

std::array<std::int16_t, most_samples> samples{};
std::array<pelzak::ScheduledChange, most_changes> changes{};
std::size_t change_count = 0;
pelzak::SpeakerSynth synth;

}  // namespace

extern "C" {

// Where pelzak_synth_render leaves its samples: most_samples 16-bit ones.
EMSCRIPTEN_KEEPALIVE std::int16_t* pelzak_synth_samples() {
    return samples.data();
}

// The largest sample's size, which the worklet scales to its volume.
EMSCRIPTEN_KEEPALIVE int pelzak_synth_full_scale() {
    return pelzak::tone_amplitude;
}

// The speaker changes at this sample of the stream (a double: whole numbers far past any
// page's life), for the next render; changes come in order, and more than fit wait for the next.
EMSCRIPTEN_KEEPALIVE int pelzak_synth_change(double sample, int on, int divisor) {
    if (change_count == changes.size()) return 0;
    changes[change_count++] = pelzak::ScheduledChange{static_cast<std::int64_t>(sample), on != 0,
                                                      static_cast<std::uint16_t>(divisor)};
    return 1;
}

// Renders count samples (at most most_samples) from the stream's sample first on, with the
// changes given since the last render; returns 1 when the speaker is silent after them.
EMSCRIPTEN_KEEPALIVE int pelzak_synth_render(double first, int count) {
    const auto size = std::min(static_cast<std::size_t>(count < 0 ? 0 : count), samples.size());
    synth.render(std::span(samples.data(), size), static_cast<std::int64_t>(first),
                 std::span(changes.data(), change_count));
    change_count = 0;
    return synth.silent() ? 1 : 0;
}
}
