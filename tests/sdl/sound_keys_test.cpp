// What the sound keys make of the setting, and the sign the title shows.
#include "hosts/window/sound_keys.h"

#include <gtest/gtest.h>
#include <ostream>

#include <string>

namespace pelzak::sdl {
namespace {

using K = WindowKeyAction;

struct StepCase {
    const char* name;
    // The second member of a setting is the mute flag, held apart from the volume so that muting
    // loses no level.
    SoundSetting before;
    WindowKeyAction key;
    SoundSetting after;
};

// A step goes to the next multiple of ten in the key's direction, so 45 becomes 50 or 40, not 55
// or 35, and stays within 0 to 100.
const StepCase step_cases[] = {
    {"LouderByTen", {40, false}, K::volume_up, {50, false}},
    {"QuieterByTen", {40, false}, K::volume_down, {30, false}},
    {"LouderFromOddLandsOnStep", {45, false}, K::volume_up, {50, false}},
    {"QuieterFromOddLandsOnStep", {45, false}, K::volume_down, {40, false}},
    {"NoLouderThanFull", {100, false}, K::volume_up, {100, false}},
    {"NoQuieterThanSilence", {0, false}, K::volume_down, {0, false}},
    {"MuteKeepsTheVolume", {70, false}, K::toggle_mute, {70, true}},
    {"UnmuteKeepsTheVolume", {70, true}, K::toggle_mute, {70, false}},
    {"StepUnmutes", {70, true}, K::volume_down, {60, false}},
    {"ScreenshotLeavesIt", {70, true}, K::screenshot, {70, true}},
};

// CTest lists each case by its name.
void PrintTo(const StepCase& c, std::ostream* os) {
    *os << c.name;
}

class SoundSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(SoundSteps, KeyChangesTheSetting) {
    const StepCase& c = GetParam();
    // Compares the whole setting, so a wrong mute flag fails a case even when its volume is right.
    EXPECT_EQ(after_sound_key(c.before, c.key), c.after);
}

// Case names become part of the test names, so they must be unique and without spaces.
INSTANTIATE_TEST_SUITE_P(Table, SoundSteps, ::testing::ValuesIn(step_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SoundSign, SaysTheVolumeOrThatTheSoundIsOff) {
    EXPECT_EQ(sound_sign({50, false}, Language::english), "Pelzak \xE2\x80\x94 volume 50 %");
    EXPECT_EQ(sound_sign({50, true}, Language::english), "Pelzak \xE2\x80\x94 sound off");
    // Volume 0 without mute still shows the number, not the sound-off text.
    EXPECT_EQ(sound_sign({0, false}, Language::polish),
              "Pelzak \xE2\x80\x94 g\xC5\x82o\xC5\x9Bno\xC5\x9B\xC4\x87 0 %");
    // The literal is split because a hex escape takes in every hex digit after it, and the "c"
    // would join \x85.
    EXPECT_EQ(sound_sign({50, true}, Language::polish),
              "Pelzak \xE2\x80\x94 d\xC5\xBAwi\xC4\x99k wy\xC5\x82\xC4\x85"
              "czony");
}

}  // namespace
}  // namespace pelzak::sdl
