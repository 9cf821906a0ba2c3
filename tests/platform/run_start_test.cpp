#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/platform.h"
#include "support/null_platform.h"

namespace pelzak {
namespace {

using RunStart = test::NullPlatform;

bool exit_action_ran = false;
void note_exit_action() {
    exit_action_ran = true;
}

// Each module keeps its own state; every run must still start from a PC just switched on,
// whatever the platform was left holding (here by calls made outside any run).
TEST_F(RunStart, EveryModuleStartsCleanWhateverTheLastOneLeft) {
    host.set_local_time({12, 34, 56, 78});
    host.push(key_event('a', 0));
    host.push(ctrl_break_event());
    host.push(pointer_event(300, 200));
    mouse_start_up();
    start_graphics();
    mouse_show();
    setcolor(4);
    settextstyle(0, 0, 3);
    reseed_random();
    add_exit_action(note_exit_action);
    delay_ms(1);  // the key, the break and the move are taken
    ASSERT_TRUE(key_pressed());
    ASSERT_TRUE(host.screen().pointer_visible);

    exit_action_ran = false;
    bool pressed = true;
    int mode = -1, colour = -1, size = -1, counter = 99, x = -1;
    std::vector<int> randoms;
    const int status = run([&] {
        pressed = key_pressed();
        mode = bios_video_mode();
        colour = drawing_colour();
        size = text_size();
        counter = pointer_counter();
        x = mouse_x();
        for (int i = 0; i < 3; ++i)
            randoms.push_back(random_below(1000));
        line(0, 0, 1, 1);  // out of graphics mode: ends the program
    });

    EXPECT_FALSE(pressed);  // no key queued and no break noted
    EXPECT_EQ(mode, video_mode_text);
    EXPECT_EQ(colour, 15);
    EXPECT_EQ(size, 1);
    EXPECT_EQ(counter, -1);
    EXPECT_EQ(x, 0);
    // Seed 0: 1, 134775814, ... times 1000 over 2^32.
    EXPECT_EQ(randoms, (std::vector<int>{0, 31, 861}));
    EXPECT_EQ(status, exit_graphics_not_initialised);
    EXPECT_EQ(host.text(), "BGI Error: Graphics not initialized (use InitGraph)\r\n");
    EXPECT_FALSE(host.screen().pointer_visible);
    EXPECT_FALSE(exit_action_ran);  // an action of the last run is not this one's
}

}  // namespace
}  // namespace pelzak
