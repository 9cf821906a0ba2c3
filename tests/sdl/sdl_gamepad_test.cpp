// The window's pads in this process, without a window: SDL's virtual pad plugged in and pulled
// out, its events through SdlGamepads into an input queue as SDL delivers them.
#include "hosts/window/sdl_gamepad.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "hosts/window/sdl_host.h"
#include "hosts/window/sdl_key_translator.h"
#include "virtual_pad.h"

namespace pelzak {
namespace {

using sdl::SdlGamepads;
using test::VirtualPad;

// The keys that came through an input queue, as "code/scan" each.
class ComingKeys final : public InputSink {
  public:
    explicit ComingKeys(InputQueue& queue) { queue.connect(*this); }
    void enter(const InputEvent& event) override { events_.push_back(event); }
    std::string take(const char* between) {
        std::string keys;
        for (const InputEvent& k : events_)
            keys += (keys.empty() ? "" : between) + std::to_string(k.code) + "/" +
                    std::to_string(k.scan);
        events_.clear();
        return keys;
    }

  private:
    std::vector<InputEvent> events_;
};

class Pads : public ::testing::Test {
  protected:
    void SetUp() override {
        library_ = std::make_unique<sdl::SdlLibrary>();
        pads_ = std::make_unique<SdlGamepads>();
        pads_->start();
        if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0)
            GTEST_SKIP() << "SDL has no game controllers here: " << SDL_GetError();
    }
    void TearDown() override {
        pads_.reset();
        library_.reset();
    }

    // Hands every event SDL has to the pads, as the host's pump does; the keys that came.
    std::string drain(std::int64_t now_us = 0) {
        pads_->update(now_us);
        SDL_Event e;
        while (SDL_PollEvent(&e))
            pads_->handle(e, now_us, queue_);
        return coming_.take(" ");
    }

    // A press and a release, each seen by SDL before the next.
    std::string tap(VirtualPad& pad, SDL_GameControllerButton button) {
        pad.set(button, true);
        std::string keys = drain();
        pad.set(button, false);
        keys += drain();
        return keys;
    }

    std::unique_ptr<sdl::SdlLibrary> library_;
    std::unique_ptr<SdlGamepads> pads_;
    InputQueue queue_;
    ComingKeys coming_{queue_};
};

struct ButtonCase {
    const char* name;
    SDL_GameControllerButton button;
    const char* keys;
};

void PrintTo(const ButtonCase& c, std::ostream* os) {
    *os << c.name;
}

const ButtonCase button_cases[] = {
    {"A_Enter", SDL_CONTROLLER_BUTTON_A, "13/28"},
    {"B_Esc", SDL_CONTROLLER_BUTTON_B, "27/1"},
    {"Start_Enter", SDL_CONTROLLER_BUTTON_START, "13/28"},
    {"Back_Esc", SDL_CONTROLLER_BUTTON_BACK, "27/1"},
    {"Up", SDL_CONTROLLER_BUTTON_DPAD_UP, "0/72"},
    {"Down", SDL_CONTROLLER_BUTTON_DPAD_DOWN, "0/80"},
    {"Left", SDL_CONTROLLER_BUTTON_DPAD_LEFT, "0/75"},
    {"Right", SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "0/77"},
    {"X_nothing", SDL_CONTROLLER_BUTTON_X, ""},
    {"Guide_nothing", SDL_CONTROLLER_BUTTON_GUIDE, ""},
};

class PadButtons : public Pads, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(PadButtons, GiveTheirKeys) {
    VirtualPad pad;
    ASSERT_TRUE(pad.ready()) << SDL_GetError();
    drain();
    ASSERT_EQ(pads_->open_count(), 1U);
    EXPECT_EQ(tap(pad, GetParam().button), GetParam().keys);
}

INSTANTIATE_TEST_SUITE_P(Pads, PadButtons, ::testing::ValuesIn(button_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Pads, TheLeftStickPushesOnceAndRepeatsWhileHeld) {
    VirtualPad pad;
    ASSERT_TRUE(pad.ready()) << SDL_GetError();
    drain();
    pad.set(SDL_CONTROLLER_AXIS_LEFTY, -30'000);
    EXPECT_EQ(drain(1'000'000), "0/72");
    EXPECT_EQ(pads_->next_repeat_us(), 1'500'000);
    pads_->advance(1'500'000, queue_);
    EXPECT_EQ(drain(1'500'000), "0/72");
    pad.set(SDL_CONTROLLER_AXIS_LEFTY, 0);
    EXPECT_EQ(drain(1'550'000), "");
    EXPECT_EQ(pads_->next_repeat_us(), INT64_MAX);
}

// SDL looks at the pads only when the host asks (SDL's own looks would have its wait poll every
// millisecond): a press waits for the next update, which an open pad wants a report interval
// after the last, and no pad wants none.
TEST_F(Pads, ArePressedOnlyAtTheHostsLookWhichAnOpenPadWantsSoon) {
    EXPECT_EQ(pads_->next_update_us(), INT64_MAX);
    VirtualPad pad;
    ASSERT_TRUE(pad.ready()) << SDL_GetError();
    drain(1'000'000);
    ASSERT_EQ(pads_->open_count(), 1U);
    const std::int64_t next = pads_->next_update_us();
    EXPECT_GT(next, 1'000'000);
    EXPECT_LE(next, 1'016'000);

    pad.set(SDL_CONTROLLER_BUTTON_A, true);
    SDL_PumpEvents();
    SDL_Event e;
    while (SDL_PollEvent(&e))
        pads_->handle(e, 0, queue_);
    EXPECT_TRUE(queue_.empty());
    EXPECT_FALSE(pad.seen(SDL_CONTROLLER_BUTTON_A, true));
    EXPECT_EQ(drain(next), "13/28");
    EXPECT_EQ(pads_->next_update_us() - next, next - 1'000'000);
}

TEST_F(Pads, PulledOutWhileHeldItRepeatsNoMoreAndPluggedInAgainItPlays) {
    {
        VirtualPad pad;
        ASSERT_TRUE(pad.ready()) << SDL_GetError();
        drain();
        pad.set(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
        EXPECT_EQ(drain(), "0/77");
        EXPECT_NE(pads_->next_repeat_us(), INT64_MAX);
    }
    EXPECT_EQ(drain(), "");
    EXPECT_EQ(pads_->open_count(), 0U);
    EXPECT_EQ(pads_->next_repeat_us(), INT64_MAX);
    pads_->advance(10'000'000, queue_);
    EXPECT_EQ(drain(), "");

    VirtualPad again;
    ASSERT_TRUE(again.ready()) << SDL_GetError();
    drain();
    EXPECT_EQ(pads_->open_count(), 1U);
    EXPECT_EQ(tap(again, SDL_CONTROLLER_BUTTON_DPAD_RIGHT), "0/77");
}

TEST_F(Pads, PulledOutTheLetterChooserCloses) {
    Screen game;
    game.graphics_on = true;
    {
        VirtualPad pad;
        ASSERT_TRUE(pad.ready()) << SDL_GetError();
        drain();
        tap(pad, SDL_CONTROLLER_BUTTON_Y);
        EXPECT_NE(&pads_->frame(game), &game);
    }
    drain();
    EXPECT_TRUE(pads_->frame_stale());
    EXPECT_EQ(&pads_->frame(game), &game);
}

// The chooser is drawn over a copy: the game's screen keeps its pixels, and the frame differs
// from them inside the chooser's box only.
TEST_F(Pads, TheChooserIsDrawnOverACopyOfTheScreen) {
    VirtualPad pad;
    ASSERT_TRUE(pad.ready()) << SDL_GetError();
    drain();
    Screen game;
    game.graphics_on = true;
    game.pixels.fill(4);
    game.generation = 7;
    EXPECT_EQ(&pads_->frame(game), &game);
    EXPECT_FALSE(pads_->frame_stale());

    EXPECT_EQ(tap(pad, SDL_CONTROLLER_BUTTON_Y), "");
    EXPECT_TRUE(pads_->frame_stale());
    const Screen& shown = pads_->frame(game);
    EXPECT_FALSE(pads_->frame_stale());
    EXPECT_EQ(shown.generation, game.generation);
    const PixelRect box = sdl::letter_chooser_box();
    int inside_changed = 0;
    for (int y = 0; y < screen_height; ++y) {
        for (int x = 0; x < screen_width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * screen_width + x;
            EXPECT_EQ(game.pixels[i], 4);
            const bool inside = x >= box.x && x < box.x + box.w && y >= box.y && y < box.y + box.h;
            if (!inside) {
                ASSERT_EQ(shown.pixels[i], 4) << x << " " << y;
            } else if (shown.pixels[i] != 4) {
                ++inside_changed;
            }
        }
    }
    EXPECT_EQ(inside_changed, box.w * box.h);  // no red in the chooser's colours

    // A move of its cursor is a new frame; Start types Enter and closes it.
    pad.set(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    EXPECT_EQ(drain(), "");
    EXPECT_TRUE(pads_->frame_stale());
    pad.set(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
    drain();
    EXPECT_EQ(tap(pad, SDL_CONTROLLER_BUTTON_A), "66/48");  // B
    EXPECT_EQ(tap(pad, SDL_CONTROLLER_BUTTON_START), "13/28");
    EXPECT_EQ(&pads_->frame(game), &game);
}

// The player's own mapping for a pad, from the environment, wins over SDL's own: here one that
// swaps A and B.
TEST(PadMapping, SdlGameControllerConfigIsHonoured) {
    std::string guid;
    {
        const sdl::SdlLibrary library;
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
        const VirtualPad pad;
        ASSERT_TRUE(pad.ready()) << SDL_GetError();
        guid = pad.guid();
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }
    // A mapping names the GUID without the checksum of the pad's name (bytes 2 and 3).
    const std::string mapping = guid.substr(0, 4) + "0000" + guid.substr(8) +
                                ",Pelzak swapped pad,a:b1,b:b0,x:b2,y:b3,back:b4,start:b6,"
                                "dpup:b11,dpdown:b12,dpleft:b13,dpright:b14,leftx:a0,lefty:a1,";
    setenv("SDL_GAMECONTROLLERCONFIG", mapping.c_str(), 1);
    std::string keys;
    {
        const sdl::SdlLibrary library;
        SdlGamepads pads;
        pads.start();
        VirtualPad pad;
        ASSERT_TRUE(pad.ready()) << SDL_GetError();
        InputQueue queue;
        ComingKeys coming(queue);
        const auto pump = [&] {
            pads.update(0);
            SDL_Event e;
            while (SDL_PollEvent(&e))
                pads.handle(e, 0, queue);
        };
        pump();
        pad.set(SDL_CONTROLLER_BUTTON_A, true);  // the pad's button 0
        pump();
        keys = coming.take("");
    }
    unsetenv("SDL_GAMECONTROLLERCONFIG");
    EXPECT_EQ(keys, "27/1");
}

// A system's own on-screen keyboard sends text with no key before it: it is typed as the
// keyboard's text is, Polish letters included.
TEST(OnScreenKeyboard, TextWithNoKeyIsTyped) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::snprintf(e.text.text, sizeof e.text.text, "%s",
                  "\xC5\xBC"
                  "a");  // "ża"
    sdl::SdlKeyTranslator keys;
    sdl::KeyOutput out;
    keys.feed(e, out);
    ASSERT_EQ(out.events.size(), 2U);
    EXPECT_EQ(out.events[0].code, 0xBE);
    EXPECT_EQ(out.events[1].code, 'a');
    EXPECT_EQ(out.events[1].scan, 30);
}

}  // namespace
}  // namespace pelzak
