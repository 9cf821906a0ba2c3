// The platform's speaker synthesizer, as the window renders, for tests in other languages: the
// changes "SAMPLE ON DIVISOR" (one a line, in order) on standard input, and the stream's first
// COUNT samples on standard output, one a line, after a line with the largest sample's size.
//   speaker_samples COUNT < changes
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <string_view>
#include <vector>

#include "host_kit/speaker_synth.h"

int main(int argc, char** argv) {
    std::size_t count = 0;
    const std::string_view text = argc == 2 ? argv[1] : "";
    if (std::from_chars(text.data(), text.data() + text.size(), count).ec != std::errc{}) {
        std::cerr << "usage: speaker_samples COUNT < changes\n";
        return 2;
    }
    std::vector<pelzak::ScheduledChange> changes;
    std::int64_t sample = 0;
    int on = 0;
    int divisor = 0;
    while (std::cin >> sample >> on >> divisor)
        changes.push_back({sample, on != 0, static_cast<std::uint16_t>(divisor)});
    if (!std::cin.eof()) {
        std::cerr << "speaker_samples: a change is not SAMPLE ON DIVISOR\n";
        return 2;
    }
    std::vector<std::int16_t> samples(count);
    pelzak::SpeakerSynth synth;
    synth.render(samples, 0, changes);
    std::printf("%d\n", pelzak::tone_amplitude);
    for (const std::int16_t s : samples)
        std::printf("%d\n", s);
    return 0;
}
