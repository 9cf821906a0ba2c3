// A visit played with a pad alone in the real window under Xvfb: the menu, the options, a game
// and a Polish name typed through the letter chooser, with the pad plugged in while the program
// runs, pulled out and another plugged in. SDL's virtual pad lives in its own process only, so
// the window's host runs here, on this test's main thread, while a second thread plays the pad
// and compares each picture of the window with the simulator's screen for the same keys.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "host_kit/palette.h"
#include "hosts/window/letter_chooser_drawing.h"
#include "hosts/window/sdl_host.h"
#include "runs/run.h"
#include "shell/program.h"
#include "support/game_dir.h"
#include "support/sim_run.h"
#include "virtual_pad.h"
#include "x_session.h"

namespace pelzak {
namespace {

using Clock = std::chrono::steady_clock;

// On a 1600 × 1200 desktop the window is 1280 × 960: every surface pixel 2 × 2.
constexpr int scale = 2;

struct Expected {
    Screen screen;
    std::string settings_after;
};

Expected simulate(const std::string& settings, const std::string& script) {
    const test::GameDir dir;
    dir.write("pelzak.ini", settings);
    Expected e;
    e.screen = sim::run_sim(script).screen;
    e.settings_after = dir.read("pelzak.ini");
    return e;
}

// Pixels of the window's picture, in the surface's rectangle, that differ from want.
int differences(const test::Picture& p, const Screen& want, PixelRect area) {
    if (p.width != screen_width * scale || p.height != screen_height * scale) return -1;
    int count = 0;
    for (int sy = area.y; sy < area.y + area.h; ++sy) {
        for (int sx = area.x; sx < area.x + area.w; ++sx) {
            const Rgb c = palette[want.pixels[static_cast<std::size_t>(sy) * screen_width + sx]];
            const std::uint8_t* got =
                &p.rgb[(static_cast<std::size_t>(sy) * scale * p.width + sx * scale) * 3];
            if (got[0] != c.r || got[1] != c.g || got[2] != c.b) ++count;
        }
    }
    return count;
}

constexpr PixelRect whole_screen{0, 0, screen_width, screen_height};
// The name entry's box and what is typed in it; the board around it holds the food, which
// stands where the seed of the moment puts it.
constexpr PixelRect entry_box{129, 199, 223, 28};

class PadPlayer {
  public:
    PadPlayer(const test::VirtualDisplay& x, const std::string& scratch)
        : x_(x), scratch_(scratch) {}

    // Waits for the window and gives it the keyboard (no window manager does): SDL hands on a
    // pad's presses only to a program that has the focus.
    std::string open_window() {
        window_ = test::game_window(x_);
        if (window_.empty()) {
            // Which of SDL's video drivers the host took, and what the display holds, tell a
            // window made elsewhere from one the search missed.
            const char* driver = SDL_GetCurrentVideoDriver();
            return "no window on " + x_.name() +
                   " (SDL's video driver: " + (driver != nullptr ? driver : "none") +
                   "); its windows:\n" + test::window_list(x_);
        }
        if (x_.run("xdotool windowfocus --sync " + window_) != 0) return "no focus";
        // The X pointer off the window, in the desktop's corner: no row is pointed at.
        if (x_.run("xdotool mousemove --sync 0 0") != 0) return "no pointer";
        return "";
    }
    const std::string& window() const { return window_; }

    // Plugs a new pad in and waits until the host has opened it.
    bool plug_in() {
        pad_ = std::make_unique<test::VirtualPad>();
        return pad_->ready() && until([&] { return pad_->opened_as_controller(); });
    }
    void pull_out() { pad_.reset(); }

    void hold(SDL_GameControllerButton b, bool down) {
        pad_->set(b, down);
        EXPECT_TRUE(until([&] { return pad_->seen(b, down); })) << "the pad's state not taken";
    }
    void tap(SDL_GameControllerButton b) {
        hold(b, true);
        hold(b, false);
    }
    void push_stick(SDL_GameControllerAxis axis, Sint16 value) {
        for (const Sint16 v : {value, Sint16{0}}) {
            pad_->set(axis, v);
            EXPECT_TRUE(until([&] { return pad_->seen(axis, v); }));
        }
    }

    // Waits until the window shows want in area; false when it never did.
    bool shows(const Screen& want, PixelRect area = whole_screen) {
        return until(
            [&] {
                test::Picture p;
                return test::grab_window(x_, window_, scratch_, p) &&
                       differences(p, want, area) == 0;
            },
            std::chrono::seconds(10));
    }

    // Whether a game's board shows (the snake in the bottom row).
    bool board_shows() {
        return until(
            [&] {
                test::Picture p;
                if (!test::grab_window(x_, window_, scratch_, p)) return false;
                if (p.width != screen_width * scale) return false;
                for (int sx = 4; sx < 470; sx += 2) {
                    const std::uint8_t* got = &p.rgb[(460U * scale * p.width + sx * scale) * 3];
                    if (got[0] == palette[14].r && got[1] == palette[14].g &&
                        got[2] == palette[14].b)
                        return true;
                }
                return false;
            },
            std::chrono::seconds(10));
    }

  private:
    template <typename Ready>
    static bool until(Ready ready, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
        const auto give_up = Clock::now() + limit;
        while (!ready()) {
            if (Clock::now() > give_up) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    const test::VirtualDisplay& x_;
    std::string scratch_;
    std::string window_;
    std::unique_ptr<test::VirtualPad> pad_;
};

// The X clients that the pad's thread starts while the host starts beside it keep none of the
// test process's descriptors: a pipe that a library of the host reads until its writers have
// gone must not stay open in them.
TEST(WindowPad, CommandsOnTheDisplayKeepNoneOfTheTestsDescriptors) {
    if (!test::xvfb_installed()) GTEST_SKIP() << "Xvfb is not installed: no window to test";
    test::VirtualDisplay x(640, 480);
    ASSERT_TRUE(x.running()) << "Xvfb did not start";
    int ends[2] = {-1, -1};
    ASSERT_EQ(pipe(ends), 0);  // without close-on-exec, as such a library makes it
    // Numbers that no descriptor of the command's own takes.
    constexpr int reading = 200;
    constexpr int writing = 201;
    ASSERT_EQ(dup2(ends[0], reading), reading);
    ASSERT_EQ(dup2(ends[1], writing), writing);
    close(ends[0]);
    close(ends[1]);
    std::string held;
    EXPECT_EQ(x.run("ls /proc/self/fd", &held), 0);
    close(writing);
    EXPECT_FALSE(held.empty()) << "the command listed no descriptor at all";
    EXPECT_EQ(held.find(std::to_string(reading)), std::string::npos) << held;
    EXPECT_EQ(held.find(std::to_string(writing)), std::string::npos) << held;
    close(reading);
}

TEST(WindowPad, AVisitWithThePadAloneShowsTheSimulatorsScreens) {
    if (!test::xvfb_installed()) GTEST_SKIP() << "Xvfb is not installed: no window to test";
    test::VirtualDisplay x(1600, 1200);
    ASSERT_TRUE(x.running()) << "Xvfb did not start";

    const std::string settings = test::settings_bytes("Nie", 1, 1, "Ala", -1);
    const std::string menu_bottom = "key Down\nkey Down\nkey Down\nkey Down\n";
    const std::string on_options = menu_bottom + "key Up\nkey Up\nkey Up\n";
    const std::string in_options = on_options + "key Enter\nkey Down\nkey Right\n";
    const std::string at_name = in_options + "key Esc\nkey Up\nkey Enter\nwait 1500\nkey Esc\n";
    // "Ż", taken back, "Ż" again and "ó".
    const std::string typed = at_name + "type \xC5\xBB\nkey Backspace\ntype \xC5\xBB\xC3\xB3\n";
    const std::string named = typed + "key Enter\nwait 500\n";
    const std::string again = named + "key Down\n";
    // The screens first: the simulator and the window cannot run the platform at once.
    const Expected menu = simulate(settings, "");
    const Expected bottom = simulate(settings, menu_bottom);
    const Expected options_row = simulate(settings, on_options);
    const Expected options = simulate(settings, in_options);
    const Expected entry = simulate(settings, at_name);
    const Expected entry_typed = simulate(settings, typed);
    const Expected after_name = simulate(settings, named);
    const Expected replugged = simulate(settings, again);

    const test::GameDir dir;
    dir.write("pelzak.ini", settings);
    setenv("DISPLAY", x.name().c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");

    PadPlayer player(x, dir.path() + "/window.ppm");
    std::thread pad_thread([&] {
        // Where the visit cannot go on, the program is asked to end as a closed window is.
        const auto end = [] {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        };
        if (const std::string problem = player.open_window(); !problem.empty()) {
            ADD_FAILURE() << problem;
            end();
            return;
        }
        EXPECT_TRUE(player.shows(menu.screen)) << "the menu";
        // Plugged in while the program waits in its menu.
        if (!player.plug_in()) {
            ADD_FAILURE() << "the host never opened the pad: " << SDL_GetError();
            end();
            return;
        }
        // Held, the D-pad repeats while the menu waits, down to its last row.
        player.hold(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
        EXPECT_TRUE(player.shows(bottom.screen)) << "the menu's last row, by repeats";
        player.hold(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
        for (int i = 0; i < 3; ++i)
            player.push_stick(SDL_CONTROLLER_AXIS_LEFTY, -30'000);
        EXPECT_TRUE(player.shows(options_row.screen)) << "up with the stick";

        player.tap(SDL_CONTROLLER_BUTTON_A);
        player.tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
        player.tap(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
        EXPECT_TRUE(player.shows(options.screen)) << "the options, the level raised";
        player.tap(SDL_CONTROLLER_BUTTON_B);
        player.tap(SDL_CONTROLLER_BUTTON_DPAD_UP);
        player.tap(SDL_CONTROLLER_BUTTON_START);
        EXPECT_TRUE(player.board_shows()) << "no game started";
        player.tap(SDL_CONTROLLER_BUTTON_B);
        EXPECT_TRUE(player.shows(entry.screen, entry_box)) << "the name entry";

        // The chooser over the picture: left to M, up through the rows to Ż.
        player.tap(SDL_CONTROLLER_BUTTON_Y);
        LetterChooser chooser;
        for (const SDL_GameControllerButton b :
             {SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_UP,
              SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_UP}) {
            player.tap(b);
            chooser.move(b == SDL_CONTROLLER_BUTTON_DPAD_LEFT ? PadDirection::left
                                                              : PadDirection::up);
        }
        Screen drawn = entry.screen;
        sdl::draw_letter_chooser(chooser, drawn);
        EXPECT_TRUE(player.shows(drawn, sdl::letter_chooser_box())) << "the chooser on Ż";
        EXPECT_TRUE(player.shows(entry.screen, entry_box)) << "the entry clear of the chooser";
        player.tap(SDL_CONTROLLER_BUTTON_A);
        player.tap(SDL_CONTROLLER_BUTTON_B);
        player.tap(SDL_CONTROLLER_BUTTON_A);
        player.tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);  // ż, at the short row's end
        for (int i = 0; i < 3; ++i)
            player.tap(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
        player.tap(SDL_CONTROLLER_BUTTON_A);  // ó
        EXPECT_TRUE(player.shows(entry_typed.screen, entry_box)) << "Żó typed";
        player.tap(SDL_CONTROLLER_BUTTON_START);
        EXPECT_TRUE(player.shows(after_name.screen)) << "the name kept, the chooser gone";
        EXPECT_EQ(dir.read("pelzak.ini"), after_name.settings_after);

        // Pulled out and another plugged in, the game goes on with it.
        player.pull_out();
        if (!player.plug_in()) {
            ADD_FAILURE() << "the second pad never opened";
            end();
            return;
        }
        player.tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
        EXPECT_TRUE(player.shows(replugged.screen)) << "a key from the second pad";
        player.hold(SDL_CONTROLLER_BUTTON_BACK, true);  // Esc: the program ends
    });

    int status = -1;
    {
        sdl::HostOptions options;
        options.audio.enabled = false;
        sdl::SdlHost host(options);
        status = run_program(host, program_main);
        pad_thread.join();
        player.pull_out();  // before SDL ends with the host
    }
    EXPECT_EQ(status, 0);
    EXPECT_NE(after_name.settings_after.find("\r\n\xBD\xA2\r\n0\r\n"), std::string::npos);
}

}  // namespace
}  // namespace pelzak
