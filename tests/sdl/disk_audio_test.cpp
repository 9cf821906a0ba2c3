// The speaker through SDL's own audio path, with SDL's disk driver writing what the device would
// have played to a file: a 6000 Hz tone of 50 ms comes out at 6026 Hz (divisor 198), 50 ms long.
#include <gtest/gtest.h>
#include <ostream>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "hosts/window/host_keys.h"
#include "hosts/window/sdl_audio.h"
#include "support/game_dir.h"

namespace pelzak::sdl {
namespace {

std::vector<std::int16_t> read_samples(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

// SDL's disk driver, writing to a file of a folder of the test's own, as fast as it is asked.
class DiskAudio : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", "0", 1);
    }
    test::GameDir dir{false};
    const std::string file = dir.path() + "/speaker.raw";
    void play_tone(SdlAudio& audio);
    bool tone_written() const;
    void expect_tone_length(double length_ms) const;
    void tone_on_closed_device(SdlAudio& audio);
    void expect_whole_tone();

    SteadyClock clock;
    // Each change of the speaker took its time somewhere between the clock's readings on either
    // side of the call: the test's own thread may be held up between a reading and the change.
    std::int64_t on_before_us = 0;
    std::int64_t on_after_us = 0;
    std::int64_t off_before_us = 0;
    std::int64_t off_after_us = 0;
};

// Where the sound in the samples begins and ends (one past its last sample).
struct Sounding {
    std::size_t first = 0;
    std::size_t last = 0;
};

Sounding sounding(const std::vector<std::int16_t>& s) {
    Sounding r;
    while (r.first < s.size() && s[r.first] == 0)
        ++r.first;
    r.last = s.size();
    while (r.last > r.first && s[r.last - 1] == 0)
        --r.last;
    return r;
}

// A tone of 50 ms.
void DiskAudio::play_tone(SdlAudio& audio) {
    on_before_us = clock.now_us();
    audio.speaker(true, 198);  // what sound_on(6000) asks for
    on_after_us = clock.now_us();
    clock.sleep_until(on_after_us + 50'000);
    off_before_us = clock.now_us();
    audio.speaker(false, 0);
    off_after_us = clock.now_us();
}

// Whether the device has written the tone to its file, its end and a buffer of silence after it:
// the device plays a moment after each change, and later still on a busy machine.
bool DiskAudio::tone_written() const {
    const auto give_up = clock.now_us() + 10'000'000;
    for (;;) {
        const std::vector<std::int16_t> s = read_samples(file);
        const auto [first, last] = sounding(s);
        if (first < last && last + audio_buffer_samples <= s.size()) return true;
        if (clock.now_us() > give_up) return false;
        clock.sleep_until(clock.now_us() + 5'000);
    }
}

// As long as from sound_on to sound_off (50 ms, or more when this test itself was late), to
// within a millisecond.
void DiskAudio::expect_tone_length(double length_ms) const {
    EXPECT_GE(length_ms, (off_before_us - on_after_us) / 1000.0 - 1.0);
    EXPECT_LE(length_ms, (off_after_us - on_before_us) / 1000.0 + 1.0);
}

TEST_F(DiskAudio, ToneOfFiftyMillisecondsAtTheTimersFrequency) {
    {
        SdlAudio audio(clock);
        audio.wait_until_open();
        ASSERT_TRUE(audio.has_device());
        clock.sleep_until(clock.now_us() + 30'000);
        play_tone(audio);
        ASSERT_TRUE(tone_written()) << "the tone never ended in the file";
    }
    const std::vector<std::int16_t> s = read_samples(file);
    ASSERT_GT(s.size(), 4800u);

    const auto [first, last] = sounding(s);
    ASSERT_LT(first, last) << "no tone in " << s.size() << " samples";
    // The tone lasts from its start to the start of its half-millisecond release.
    expect_tone_length((last - ramp_samples - first) * 1000.0 / audio_rate_hz);

    // Pitch from the rising zero crossings inside the tone.
    double first_crossing = -1;
    double last_crossing = -1;
    int crossings = 0;
    for (std::size_t i = first + 1; i < last; ++i) {
        if (s[i - 1] < 0 && s[i] >= 0) {
            const double at = static_cast<double>(i - 1) + double(-s[i - 1]) / (s[i] - s[i - 1]);
            if (first_crossing < 0) first_crossing = at;
            last_crossing = at;
            ++crossings;
        }
    }
    const double hz = (crossings - 1) * double(audio_rate_hz) / (last_crossing - first_crossing);
    EXPECT_NEAR(hz, 6026.0, 3.0);
    // Silence before and after: nothing but the tone.
    EXPECT_GT(first, 0u);
    EXPECT_LT(last, s.size());
}

// A tone of 50 ms on a device that is not open yet: the tone opens it.
void DiskAudio::tone_on_closed_device(SdlAudio& audio) {
    play_tone(audio);
    // The device opens beside the program, in its own time.
    const auto give_up = clock.now_us() + 10'000'000;
    while (!audio.has_device() && clock.now_us() < give_up)
        clock.sleep_until(clock.now_us() + 5'000);
    EXPECT_TRUE(audio.has_device()) << "the tone did not open the device";
    EXPECT_TRUE(tone_written()) << "the tone never ended in the file";
}

// The tone played whole. (SDL's disk driver starts its file afresh when the device opens. SDL
// opens a device paused, and until the host lets it play, the driver writes silence to the file
// as fast as it can, more of it the longer the host's thread is held up in between: where the
// stream's own first sample lies in the file is not known here. That a tone waiting for the
// device starts at the stream's first sample is the stream's own test's, SlowStart.)
void DiskAudio::expect_whole_tone() {
    const std::vector<std::int16_t> s = read_samples(file);
    const auto [first, last] = sounding(s);
    ASSERT_LT(first, last) << "no tone in " << s.size() << " samples";
    expect_tone_length((last - ramp_samples - first) * 1000.0 / audio_rate_hz);
}

// After the silence the device is closed, so it wakes nobody; the first tone opens it again.
TEST_F(DiskAudio, DeviceClosedInTheSilenceOpensAgainForTheFirstTone) {
    {
        AudioChoice choice;
        choice.close_after_silence_us = 200'000;
        SdlAudio audio(clock, choice);
        audio.wait_until_open();
        ASSERT_TRUE(audio.has_device());
        const auto give_up = clock.now_us() + 5'000'000;
        while (audio.has_device() && clock.now_us() < give_up)
            clock.sleep_until(clock.now_us() + 20'000);
        ASSERT_FALSE(audio.has_device()) << "the device stayed open through the silence";
        tone_on_closed_device(audio);
    }
    expect_whole_tone();
}

// Until the host starts it (after the window's first frame) the device is not opened, silence
// included; a tone that comes first opens it.
TEST_F(DiskAudio, DeviceNotStartedYetOpensForTheFirstTone) {
    {
        SdlAudio audio(clock);
        audio.speaker(false, 0);
        clock.sleep_until(clock.now_us() + 100'000);
        ASSERT_FALSE(audio.has_device()) << "opened before it was started";
        tone_on_closed_device(audio);
    }
    expect_whole_tone();
}

// A key on the closed device (the one that starts a game, say) opens it, and the device stays
// open through the silence after the key for the tone it may lead to: the tone plays whole on
// the device that is already open. Input counts as sound for the silence, no longer: the
// device closes again after it.
TEST_F(DiskAudio, KeyOpensTheClosedDeviceAndKeepsItForTheTone) {
    AudioChoice choice;
    choice.close_after_silence_us = 300'000;
    SdlAudio audio(clock, choice);
    audio.wait_until_open();
    ASSERT_TRUE(audio.has_device());
    const auto wait_while = [&](bool open, std::int64_t most_us) {
        const auto give_up = clock.now_us() + most_us;
        while (audio.has_device() == open && clock.now_us() < give_up)
            clock.sleep_until(clock.now_us() + 5'000);
    };
    wait_while(true, 5'000'000);
    ASSERT_FALSE(audio.has_device()) << "the device stayed open through the silence";

    const std::int64_t key_us = clock.now_us();
    audio.input_came();
    wait_while(false, 1'000'000);
    ASSERT_TRUE(audio.has_device()) << "the key did not open the device";
    clock.sleep_until(key_us + 150'000);
    ASSERT_TRUE(audio.has_device()) << "the device closed before the key's tone could come";
    play_tone(audio);
    ASSERT_TRUE(tone_written()) << "the tone never ended in the file";
    EXPECT_TRUE(audio.has_device());

    const std::vector<std::int16_t> s = read_samples(file);
    const auto [first, last] = sounding(s);
    ASSERT_LT(first, last) << "no tone in " << s.size() << " samples";
    expect_tone_length((last - ramp_samples - first) * 1000.0 / audio_rate_hz);

    wait_while(true, 5'000'000);
    EXPECT_FALSE(audio.has_device()) << "the device stayed open after the silence";
}

// The sound keys reach the device: the window's keys as the host takes them, then a tone; its
// loudness on the device is the setting's share of the full one.
struct SoundKeysCase {
    const char* name;
    SoundSetting start;
    std::vector<WindowKeyAction> keys;
    int heard_percent;  // of the tone at full volume
};

// CTest lists each case by its name.
void PrintTo(const SoundKeysCase& c, std::ostream* os) {
    *os << c.name;
}

class SoundKeys : public DiskAudio, public ::testing::WithParamInterface<SoundKeysCase> {
  protected:
    // The loudest sample of a 50 ms tone played with the setting after the keys.
    int tone_peak(SoundSetting start, const std::vector<WindowKeyAction>& keys) {
        {
            AudioChoice choice;
            choice.volume_percent = start.volume_percent;
            choice.muted = start.muted;
            SdlAudio audio(clock, choice);
            HostKeys host_keys(audio, start, Language::english);
            audio.wait_until_open();
            EXPECT_TRUE(audio.has_device());
            for (const WindowKeyAction key : keys)
                EXPECT_FALSE(host_keys.act(key, nullptr, clock.now_us()).empty());
            const std::int64_t on_us = clock.now_us();
            audio.speaker(true, 198);
            clock.sleep_until(on_us + 50'000);
            audio.speaker(false, 0);
            clock.sleep_until(clock.now_us() + 60'000);
        }
        int peak = 0;
        for (const std::int16_t v : read_samples(file))
            peak = std::max(peak, std::abs(int{v}));
        return peak;
    }
};

using K = WindowKeyAction;
const SoundKeysCase sound_keys_cases[] = {
    {"F10Louder", {40, false}, {K::volume_up}, 50},
    {"F9TwiceQuieter", {40, false}, {K::volume_down, K::volume_down}, 20},
    {"F9DownToSilence", {10, false}, {K::volume_down, K::volume_down}, 0},
    {"F10StopsAtFull", {90, false}, {K::volume_up, K::volume_up}, 100},
    {"F8Mutes", {40, false}, {K::toggle_mute}, 0},
    {"F8TwiceBringsItBack", {40, false}, {K::toggle_mute, K::toggle_mute}, 40},
    {"MutedAtStartF8TurnsOn", {30, true}, {K::toggle_mute}, 30},
    {"MutedAtStartF10TurnsOnLouder", {30, true}, {K::volume_up}, 40},
};

TEST_P(SoundKeys, TheDeviceGetsTheToneAtTheKeysVolume) {
    const SoundKeysCase& c = GetParam();
    const int full = tone_peak({100, false}, {});
    ASSERT_GT(full, 1000) << "no tone at full volume";
    const int heard = tone_peak(c.start, c.keys);
    // The device scales each sample in whole numbers, as this does.
    const int want = full * c.heard_percent / 100;
    EXPECT_NEAR(heard, want, 2);
}

INSTANTIATE_TEST_SUITE_P(Table, SoundKeys, ::testing::ValuesIn(sound_keys_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pelzak::sdl
