// The real pelzak in a real X server: keys typed into its window with xdotool, the mouse moved
// and clicked, and the window's picture compared with the simulator's screen for the same input,
// scaled by the window's whole factor.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "host_kit/palette.h"
#include "hosts/sim/script.h"
#include "hosts/sim/sim_host.h"
#include "runs/replay_run.h"
#include "shell/program.h"
#include "support/game_dir.h"
#include "support/replay_round_trip.h"
#include "support/sim_run.h"
#include "x_session.h"

namespace pelzak {
namespace {

using test::best_game_script;
using test::GameDir;
using test::GameProcess;
using test::message_box;
using test::Picture;
using test::recorded_game;
using test::VirtualDisplay;

// On a 1600 × 1200 desktop the first window is 1280 × 960: every surface pixel 2 × 2.
constexpr int desktop_width = 1600;
constexpr int desktop_height = 1200;
constexpr int scale = 2;

struct Expected {
    sim::SimRun run;
    std::string settings_after;  // pelzak.ini as the run left it
};

// The simulator's run of the same input, in a game folder of its own with the same settings.
Expected simulate(const std::string& settings, const std::string& script) {
    GameDir dir;
    dir.write("pelzak.ini", settings);
    Expected e;
    e.run = sim::run_sim(script);
    e.settings_after = dir.read("pelzak.ini");
    return e;
}

// Pixels of the picture that differ from the screen scaled up; the first one is described in
// where.
int differences(const Picture& p, const Screen& screen, std::string& where) {
    if (p.width != screen_width * scale || p.height != screen_height * scale) {
        where = "window is " + std::to_string(p.width) + " x " + std::to_string(p.height);
        return screen_width * screen_height;
    }
    int count = 0;
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const int sx = x / scale;
            const int sy = y / scale;
            const Rgb want = palette[screen.pixels[sy * screen_width + sx]];
            const std::uint8_t* got = &p.rgb[(static_cast<std::size_t>(y) * p.width + x) * 3];
            if (got[0] == want.r && got[1] == want.g && got[2] == want.b) continue;
            if (count++ == 0) {
                where = "first at window (" + std::to_string(x) + ", " + std::to_string(y) + ")";
            }
        }
    }
    return count;
}

class Window : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!test::xvfb_installed()) GTEST_SKIP() << "Xvfb is not installed: no window to test";
        x_ = std::make_unique<VirtualDisplay>(desktop_width, desktop_height);
        ASSERT_TRUE(x_->running()) << "Xvfb did not start";
        input_ = std::make_unique<test::FakeInput>(*x_);
        ASSERT_TRUE(input_->ready()) << "no XTest";
    }

    // Starts the program in a new game folder holding these settings (or, with settings empty,
    // again in the last one), with these arguments.
    void start(const std::string& settings, const std::vector<std::string>& arguments = {}) {
        if (!settings.empty() || !dir_) {
            settings_ = settings;
            dir_ = std::make_unique<GameDir>();
            dir_->write("pelzak.ini", settings);
            if (!replay_.empty()) dir_->write("game.pzr", replay_);
        }
        game_ = std::make_unique<GameProcess>(PELZAK_BINARY, dir_->path(), x_->name(), arguments);
        window_ = test::game_window(*x_);
        ASSERT_FALSE(window_.empty()) << "no window; the program said: " << game_->errors();
        // No window manager gives it the keyboard: the test does.
        ASSERT_EQ(x_->run("xdotool windowfocus --sync " + window_), 0);
        // The X pointer off the window: no arrow in the pictures until the test moves it in.
        input_->move(window_, -10, -10);
    }

    Picture grab() {
        Picture p;
        test::grab_window(*x_, window_, dir_->path() + "/window.ppm", p);
        return p;
    }

    // Waits until the window shows the simulator's screen.
    void expect_screen(const sim::SimRun& expected) {
        std::string where;
        int count = 0;
        if (!test::wait_for(
                *game_, [&] { return (count = differences(grab(), expected.screen, where)) == 0; },
                10'000))
            ADD_FAILURE() << count << " pixels differ from the simulator's screen, " << where;
    }

    // Waits until a game's board shows (keys during the countdown are thrown away).
    bool wait_for_board() {
        return test::wait_for(
            *game_,
            [this] {
                const Picture p = grab();
                for (int x = 4; x < 470; x += 2)
                    if (colour_at(p, x, 460) == 14) return true;  // the snake in the bottom row
                return false;
            },
            10'000);
    }

    // Waits until the picture has changed turns times, one turn of the snake each at least.
    void wait_turns(int turns) {
        Picture before = grab();
        for (int turn = 0; turn < turns; ++turn) {
            ASSERT_TRUE(test::wait_for(
                *game_,
                [&] {
                    Picture now = grab();
                    if (now.rgb == before.rgb) return false;
                    before = std::move(now);
                    return true;
                },
                10'000))
                << "the snake stood still";
        }
    }

    void keys(const std::string& names) {
        ASSERT_EQ(x_->run("xdotool key --delay 40 " + names), 0) << names;
    }

    // The window's pixel at this surface pixel, as one colour number (-1: none of the 16).
    int colour_at(const Picture& p, int sx, int sy) {
        if (p.width != screen_width * scale) return -1;
        const std::uint8_t* got = &p.rgb[(static_cast<std::size_t>(sy) * scale * p.width +
                                          static_cast<std::size_t>(sx) * scale) *
                                         3];
        for (int c = 0; c < 16; ++c) {
            if (got[0] == palette[c].r && got[1] == palette[c].g && got[2] == palette[c].b)
                return c;
        }
        return -1;
    }

    // Where the name entry's cursor stands: how many characters it has (-1: no entry shown).
    int typed_count(const Picture& p) {
        if (colour_at(p, 130, 212) != 14) return -1;  // the entry box's left edge
        for (int typed = 0; typed <= 12; ++typed)
            if (colour_at(p, 246 + 8 * typed, 218) == 15) return typed;
        return -1;
    }

    std::string title() {
        std::string text;
        x_->run("xdotool getwindowname " + window_, &text);
        return text.substr(0, text.find('\n'));
    }

    // Waits until the window's title is want.
    bool title_becomes(const std::string& want) {
        std::string now;
        if (test::wait_for(
                *game_, [&] { return (now = title()) == want; }, 10'000))
            return true;
        ADD_FAILURE() << "the title is " << now << ", not " << want;
        return false;
    }

    void TearDown() override {
        input_.reset();
        game_.reset();
        dir_.reset();
        x_.reset();
    }

    std::unique_ptr<VirtualDisplay> x_;
    std::unique_ptr<test::FakeInput> input_;
    std::unique_ptr<GameDir> dir_;
    std::unique_ptr<GameProcess> game_;
    std::string window_;
    std::string settings_;
    std::string replay_;  // written as game.pzr in the game folder before the start
};

const std::string default_settings = test::settings_bytes("Tak", 5, 3, "", 0);

// A whole visit: the menu by its keys, a game ended by Esc at once, a Polish name typed for the
// best result (any score beats -1), the settings file saved, and Esc to quit.
TEST_F(Window, KeysPlayAGameAndTypeAPolishName) {
    const std::string settings = test::settings_bytes("Nie", 1, 1, "Ala", -1);
    start(settings);
    expect_screen(simulate(settings, "").run);

    keys("Down Down");
    expect_screen(simulate(settings, "key Down\nkey Down\n").run);

    keys("Up Up Return");
    ASSERT_TRUE(wait_for_board()) << "no game started";
    keys("Escape");
    input_->type({"Zabovedot", "oacute", "lstroke", "cacute", "Return"}, *game_);  // "Żółć"

    const Expected visit = simulate(settings,
                                    "key Down\nkey Down\nkey Up\nkey Up\nkey Enter\nwait 1500\n"
                                    "key Esc\nwait 50\ntype \xC5\xBB\xC3\xB3\xC5\x82\xC4\x87\n"
                                    "key Enter\nwait 500\n");
    expect_screen(visit.run);
    EXPECT_EQ(dir_->read("pelzak.ini"), visit.settings_after);
    EXPECT_NE(visit.settings_after.find("\r\n\xBD\xA2\x88\x86\r\n0\r\n"), std::string::npos);

    keys("Escape");
    EXPECT_EQ(game_->wait_exit(10'000), 0);
    EXPECT_EQ(game_->output(), "");  // the text screen: nothing written
    EXPECT_EQ(game_->errors(), "");
}

// The pointer maps from the window to the surface; over the picture the X pointer takes the
// driver's arrow's shape and place, with nothing drawn into the frame; a click chooses a menu
// row; the close button ends the program with 0.
TEST_F(Window, MousePointsClicksAndTheCloseButtonEnds) {
    start(default_settings);
    expect_screen(simulate(default_settings, "").run);

    // "4. Pomoc": the surface pixel (540, 203), in the middle of the window's 2 × 2 pixel.
    input_->move(window_, 1081, 407);
    expect_screen(simulate(default_settings, "mouse 540 203\n").run);
    test::PointerLook look = test::PointerLook::other;
    test::wait_for(
        *game_,
        [&] {
            return (look = test::pointer_look(test::pointer_image(*x_), scale)) ==
                   test::PointerLook::arrow;
        },
        10'000);
    EXPECT_EQ(look, test::PointerLook::arrow);

    input_->click(1, *game_);
    expect_screen(simulate(default_settings, "click 540 203\nwait 200\n").run);

    ASSERT_TRUE(test::request_close(*x_, window_));
    EXPECT_EQ(game_->wait_exit(10'000), 0);
    EXPECT_EQ(game_->output(), "");
    EXPECT_EQ(game_->errors(), "");
}

struct SignalCase {
    const char* name;
    int signal;
    int status;
    const char* text;
};

void PrintTo(const SignalCase& c, std::ostream* os) {
    *os << c.name;
}

class Signals : public Window, public ::testing::WithParamInterface<SignalCase> {};

// SIGTERM and SIGHUP end the program at once like the close button; SIGINT from the terminal is the
// Ctrl-Break, noticed at the menu's next key read.
TEST_P(Signals, EndTheProgram) {
    start(default_settings);
    expect_screen(simulate(default_settings, "").run);
    kill(game_->pid(), GetParam().signal);
    EXPECT_EQ(game_->wait_exit(10'000), GetParam().status);
    EXPECT_EQ(game_->output(), GetParam().text);
    EXPECT_EQ(game_->errors(), "");
}

INSTANTIATE_TEST_SUITE_P(Window, Signals,
                         ::testing::Values(SignalCase{"term", SIGTERM, 0, ""},
                                           SignalCase{"hangup", SIGHUP, 0, ""},
                                           SignalCase{"interrupt", SIGINT, 255, "^C\r\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct CloseCase {
    const char* name;
    bool name_entry;  // else the options dialog
    int signal;       // 0: the close button
};

void PrintTo(const CloseCase& c, std::ostream* os) {
    *os << c.name;
}

class CloseKeeps : public Window, public ::testing::WithParamInterface<CloseCase> {};

// A close during the name entry keeps the score with the name typed so far; during the options
// dialog it saves the values shown; then the program ends with status 0.
TEST_P(CloseKeeps, WhatThePlayerHasDone) {
    const std::string settings = test::settings_bytes("Nie", 1, 1, "Ala", -1);
    start(settings);
    expect_screen(simulate(settings, "").run);
    std::string expected;
    if (GetParam().name_entry) {
        keys("Return");
        ASSERT_TRUE(wait_for_board()) << "no game started";
        keys("Escape");
        // A slow machine may let the snake reach the wall first; then the Esc is a character
        // of the name, and goes again.
        const auto typed_now = [this](int want) {
            const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            int typed = -1;
            do {
                typed = typed_count(grab());
            } while ((want < 0 ? typed < 0 : typed != want) &&
                     std::chrono::steady_clock::now() < give_up);
            return typed;
        };
        const int stray = typed_now(-1);
        ASSERT_GE(stray, 0) << "no name entry";
        for (int i = 0; i < stray; ++i)
            keys("BackSpace");
        keys("O l");
        ASSERT_EQ(typed_now(2), 2) << "the name entry did not take the keys";
        // The score is the game's (0 unless the snake ate): the name is the one typed so far.
        expected = "[Dzwiek]\r\nNie\r\n[Poziom]\r\n1\r\n[Odliczanie]\r\n1\r\n[Najlepszy]\r\nOl\r\n";
    } else {
        keys("Down Return Down Right Right");
        const std::string script = "key Down Enter Down Right Right\nwait 500\n";
        expect_screen(simulate(settings, script).run);
        const Expected closed = simulate(settings, script + "close\n");
        EXPECT_EQ(closed.run.status, 0);
        expected = closed.settings_after;
        EXPECT_EQ(expected, test::settings_bytes("Nie", 3, 1, "Ala", -1));
    }
    if (GetParam().signal != 0) {
        kill(game_->pid(), GetParam().signal);
    } else {
        ASSERT_TRUE(test::request_close(*x_, window_));
    }
    EXPECT_EQ(game_->wait_exit(10'000), 0);
    EXPECT_EQ(game_->output(), "");
    EXPECT_EQ(game_->errors(), "");
    const std::string file = dir_->read("pelzak.ini");
    if (GetParam().name_entry) {
        EXPECT_TRUE(file.starts_with(expected) && file.ends_with("\r\n")) << file;
        EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 9) << file;
    } else {
        EXPECT_EQ(file, expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Window, CloseKeeps,
                         ::testing::Values(CloseCase{"name_entry_close_button", true, 0},
                                           CloseCase{"name_entry_hangup", true, SIGHUP},
                                           CloseCase{"options_terminate", false, SIGTERM}),
                         [](const auto& info) { return std::string(info.param.name); });

// Without any display the window cannot open: the graphics library's error, status 1, and the
// player told in words what is missing.
TEST(NoDisplay, GraphicsErrorAndStatusOne) {
    GameDir dir;
    dir.write("pelzak.ini", default_settings);
    GameProcess game(PELZAK_BINARY, dir.path(), "", {}, {"LC_ALL=pl_PL.UTF-8"});
    EXPECT_EQ(game.wait_exit(10'000), 1);
    EXPECT_EQ(game.output(), "BGI Error: Graphics not initialized (use InitGraph)\r\n");
    EXPECT_EQ(game.errors(),
              "pelzak: Nie można otworzyć okna gry: nie ma ekranu (zmienne DISPLAY i "
              "WAYLAND_DISPLAY są puste).\n"
              "pelzak: Uruchom grę na pulpicie X11 albo Wayland albo ustaw DISPLAY lub "
              "WAYLAND_DISPLAY.\n");
}

// The window's size, place and full-screen state are kept in window.conf for the next start;
// F11 switches full screen as Alt+Enter does, and the game never sees either. Options win over
// what is kept.
TEST_F(Window, RemembersItsSizePlaceAndFullScreenAndF11SwitchesFullScreen) {
    start(default_settings);
    expect_screen(simulate(default_settings, "").run);
    ASSERT_EQ(x_->run("xdotool windowsize --sync " + window_ + " 1400 1000"), 0);
    ASSERT_EQ(x_->run("xdotool windowmove --sync " + window_ + " 30 40"), 0);
    // The X server hands the window its events in order: the new size and place come before the
    // keys.
    keys("F11");
    keys("Escape");  // the menu's own key: the program ends as ever
    ASSERT_EQ(game_->wait_exit(10'000), 0) << game_->errors();
    const std::string kept = dir_->read("config/pelzak/window.conf");
    for (const char* line : {"\nwidth=1400\n", "\nheight=1000\n", "\nx=30\n", "\ny=40\n",
                             "\nfullscreen=yes\n", "\nvolume=40\n", "\npause-when-away=yes\n"})
        EXPECT_NE(kept.find(line), std::string::npos) << line << " in\n" << kept;

    // Started again in a window: the size and place come back.
    start("", {"--window"});
    std::string geometry;
    ASSERT_EQ(x_->run("xdotool getwindowgeometry " + window_, &geometry), 0);
    EXPECT_NE(geometry.find("Position: 30,40"), std::string::npos) << geometry;
    EXPECT_NE(geometry.find("Geometry: 1400x1000"), std::string::npos) << geometry;
    ASSERT_TRUE(game_->wait_ready(10'000)) << "the menu did not wait for a key";
    keys("Escape");
    ASSERT_EQ(game_->wait_exit(10'000), 0) << game_->output() << game_->errors();
    EXPECT_NE(dir_->read("config/pelzak/window.conf").find("\nfullscreen=no\n"), std::string::npos);

    // --scale wins over the kept size; a damaged file gives the defaults.
    dir_->write("config/pelzak/window.conf", std::string("width=\xff\nheight\n\0x=1", 18));
    start("", {"--scale", "1"});
    ASSERT_EQ(x_->run("xdotool getwindowgeometry " + window_, &geometry), 0);
    EXPECT_NE(geometry.find("Geometry: 640x480"), std::string::npos) << geometry;
    ASSERT_TRUE(game_->wait_ready(10'000)) << "the menu did not wait for a key";
    keys("Escape");
    EXPECT_EQ(game_->wait_exit(10'000), 0);
}

struct AwayCase {
    const char* name;
    std::vector<std::string> arguments;
    bool stands_still;
};

void PrintTo(const AwayCase& c, std::ostream* os) {
    *os << c.name;
}

class Away : public Window, public ::testing::WithParamInterface<AwayCase> {};

// Another window activated during a game: the game's clock stands still until the window has
// the focus again, and then the game goes on. With --no-pause-when-away it runs on meanwhile.
TEST_P(Away, TheGameStandsStillWhileTheWindowHasNoFocus) {
    // Level 1 (450 ms a turn) and the snake turned up the board: it lives for some 13 s, long
    // enough for the slowest machine to look away and back before it hits the edge.
    const std::string settings = test::settings_bytes("Nie", 1, 1, "Ala", 10);
    start(settings, GetParam().arguments);
    expect_screen(simulate(settings, "").run);
    keys("Return");
    ASSERT_TRUE(wait_for_board()) << "no game started";
    keys("Up");

    // A window of another program takes the focus.
    const std::string other = test::other_window(*x_);
    ASSERT_FALSE(other.empty()) << "no other window";
    ASSERT_EQ(x_->run("xdotool windowfocus --sync " + other), 0);
    // SDL hands the focus's going on some 200 ms after it came. Standing still, the window says
    // so in its title; running on, two turns of the snake outlast the hand-over.
    if (GetParam().stands_still) {
        ASSERT_TRUE(test::wait_for(
            *game_, [this] { return title().starts_with("Pelzak \xE2\x80\x94 "); }, 10'000))
            << "the title is " << title();
    } else {
        wait_turns(2);
    }
    const Picture left = grab();
    // Several turns at level 1 (450 ms each): the snake moves unless time stands still.
    bool changed = false;
    const auto away_until = std::chrono::steady_clock::now() + std::chrono::milliseconds(2500);
    while (!changed && std::chrono::steady_clock::now() < away_until)
        changed = grab().rgb != left.rgb;
    EXPECT_EQ(changed, !GetParam().stands_still);

    if (GetParam().stands_still) {
        ASSERT_EQ(x_->run("xdotool windowfocus --sync " + window_), 0);
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        bool moved = false;
        while (!moved && std::chrono::steady_clock::now() < give_up)
            moved = grab().rgb != left.rgb;
        EXPECT_TRUE(moved) << "the game did not go on";
    }
    kill(game_->pid(), SIGTERM);
    EXPECT_EQ(game_->wait_exit(10'000), 0);
}

INSTANTIATE_TEST_SUITE_P(Window, Away,
                         ::testing::Values(AwayCase{"paused", {}, true},
                                           AwayCase{"not_paused", {"--no-pause-when-away"}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct TitleCase {
    const char* name;
    std::vector<std::string> environment;
    const char* paused;  // the title while the window is away, in UTF-8
};

void PrintTo(const TitleCase& c, std::ostream* os) {
    *os << c.name;
}

class PausedTitle : public Window, public ::testing::WithParamInterface<TitleCase> {};

// While the window is away the game stands still, and its title says so in the player's
// language (the messages' locale); with the focus back the plain title returns.
TEST_P(PausedTitle, SaysSoWhileTheWindowIsAway) {
    settings_ = default_settings;
    dir_ = std::make_unique<GameDir>();
    dir_->write("pelzak.ini", default_settings);
    game_ = std::make_unique<GameProcess>(PELZAK_BINARY, dir_->path(), x_->name(),
                                          std::vector<std::string>{}, GetParam().environment);
    window_ = test::game_window(*x_);
    ASSERT_FALSE(window_.empty()) << "no window; the program said: " << game_->errors();
    ASSERT_EQ(x_->run("xdotool windowfocus --sync " + window_), 0);
    ASSERT_TRUE(title_becomes("Pelzak"));

    const std::string other = test::other_window(*x_);
    ASSERT_FALSE(other.empty()) << "no other window";
    ASSERT_EQ(x_->run("xdotool windowfocus --sync " + other), 0);
    EXPECT_TRUE(title_becomes(GetParam().paused));
    ASSERT_EQ(x_->run("xdotool windowfocus --sync " + window_), 0);
    EXPECT_TRUE(title_becomes("Pelzak"));
    kill(game_->pid(), SIGTERM);
    EXPECT_EQ(game_->wait_exit(10'000), 0);
}

INSTANTIATE_TEST_SUITE_P(Window, PausedTitle,
                         ::testing::Values(TitleCase{"polish",
                                                     {"LC_ALL=", "LC_MESSAGES=pl_PL.UTF-8"},
                                                     "Pelzak \xE2\x80\x94 pauza"},
                                           TitleCase{
                                               "english",
                                               {"LC_ALL=", "LC_MESSAGES=", "LANG=en_GB.UTF-8"},
                                               "Pelzak \xE2\x80\x94 paused"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A second copy in the same folder may show its window, but finds the folder's lock taken before
// it is given any input: it closes its window, says so in a box, and ends keeping nothing (no
// replay of its run), while the first copy plays on.
TEST_F(Window, SecondCopyInTheFolderEndsWithoutKeepingAnything) {
    start(default_settings);
    const sim::SimRun menu = simulate(default_settings, "").run;
    expect_screen(menu);
    GameProcess second(PELZAK_BINARY, dir_->path(), x_->name(), {});
    const std::string box = message_box(*x_, second, "Pelzak: error");
    ASSERT_FALSE(box.empty()) << "no message box; the second copy said: " << second.errors();
    EXPECT_NE(second.errors().find("The game is already running in this game folder"),
              std::string::npos)
        << second.errors();
    ASSERT_EQ(x_->run("xdotool windowfocus --sync " + box + " key Return"), 0);
    EXPECT_EQ(second.wait_exit(10'000), 3);
    EXPECT_FALSE(dir_->exists("replays/last.pzr"));
    EXPECT_EQ(game_->wait_exit(0), std::nullopt) << "the first copy ended";
    // The box took the keyboard: the first window stood still until it has it back.
    ASSERT_EQ(x_->run("xdotool windowfocus --sync " + window_), 0);
    expect_screen(menu);
}

// A run-time error with a display: the player sees a message box in Polish with the technical
// line, the terminal gets both, and the exit status is the error's number as ever.
TEST_F(Window, RunTimeErrorIsShownInAMessageBox) {
    GameDir dir;
    std::filesystem::create_directory(dir.path() + "/pelzak.ini");  // not a file: error 005
    GameProcess game(PELZAK_BINARY, dir.path(), x_->name(), {}, {"LC_ALL=pl_PL.UTF-8"});
    const std::string id = message_box(*x_, game,
                                       "Pelzak: b\xC5\x82\xC4\x85"
                                       "d");
    ASSERT_FALSE(id.empty()) << "no message box; the program said: " << game.errors();
    EXPECT_EQ(game.wait_exit(300), std::nullopt) << "the program did not wait for the player";
    ASSERT_EQ(x_->run("xdotool windowfocus --sync " + id + " key Return"), 0);
    EXPECT_EQ(game.wait_exit(10'000), 5);
    EXPECT_EQ(game.output().substr(0, 20), "Runtime error 005 at");
    EXPECT_EQ(game.errors(),
              "pelzak: Gra zako\xC5\x84"
              "czy\xC5\x82"
              "a si\xC4\x99 b\xC5\x82\xC4\x99"
              "dem "
              "wykonania 5: brak dost\xC4\x99pu do pliku.\npelzak: Folder gry: " +
                  dir.path() + "\n");
}

// A damaged replay opened from the desktop (pelzak FILE) is told in a box: a player who
// double-clicked it sees no terminal.
TEST_F(Window, ReplayThatCannotBePlayedIsShownInAMessageBox) {
    GameDir dir;
    dir.write("run.pzr", "pelzak-replay 1\nmouse maybe\nend 0\n");
    GameProcess game(PELZAK_BINARY, dir.path(), x_->name(), {dir.path() + "/run.pzr"},
                     {"LC_ALL=C.UTF-8"});
    const std::string id = message_box(*x_, game, "Pelzak: error");
    ASSERT_FALSE(id.empty()) << "no message box; the program said: " << game.errors();
    EXPECT_EQ(game.wait_exit(300), std::nullopt) << "the program did not wait for the player";
    ASSERT_EQ(x_->run("xdotool windowfocus --sync " + id + " key Return"), 0);
    EXPECT_EQ(game.wait_exit(10'000), 125);
    EXPECT_EQ(game.errors().substr(0, 15), "pelzak: replay ");
    EXPECT_NE(game.errors().find("pelzak: This file is not a replay that the game can play:\n"
                                 "pelzak: " +
                                 dir.path() + "/run.pzr\n"),
              std::string::npos)
        << game.errors();
}

// Whether a bigger picture shows the screen at the window's scale somewhere, every pixel but
// a pointer's worth (the compositor draws its own pointer over whatever is below it).
bool find_screen(const Picture& p, const Screen& screen) {
    const int w = screen_width * scale;
    const int h = screen_height * scale;
    auto differing = [&](int ox, int oy, int step, int enough) {
        int count = 0;
        for (int y = 0; y < h; y += step) {
            for (int x = 0; x < w; x += step) {
                const Rgb want = palette[screen.pixels[(y / scale) * screen_width + x / scale]];
                const std::uint8_t* got =
                    &p.rgb[(static_cast<std::size_t>(oy + y) * p.width + ox + x) * 3];
                if ((got[0] != want.r || got[1] != want.g || got[2] != want.b) && ++count >= enough)
                    return count;
            }
        }
        return count;
    };
    constexpr int pointer_pixels = 32 * 32;
    for (int oy = 0; oy + h <= p.height; ++oy) {
        for (int ox = 0; ox + w <= p.width; ++ox) {
            if (differing(ox, oy, 61, 3) < 3 &&
                differing(ox, oy, 1, pointer_pixels) < pointer_pixels)
                return true;
        }
    }
    return false;
}

// The same program under Wayland (Weston in a window of the X server): it starts, its first
// frame is the simulator's main screen, a key reaches it, and it ends with 0.
TEST_F(Window, UnderWaylandStartsShowsTheMenuAndEnds) {
    if (!test::weston_installed()) GTEST_SKIP() << "Weston is not installed";
    test::NestedWayland wayland(*x_, 1500, 1150);
    ASSERT_TRUE(wayland.running()) << "Weston did not start";
    // The pointer off Weston's window: no pointer drawn over the picture.
    ASSERT_EQ(x_->run("xdotool mousemove 1590 1190"), 0);
    GameDir dir;
    dir.write("pelzak.ini", default_settings);
    // Under the sanitizers: the Wayland client libraries and libdecor's plugins keep their
    // allocations to the end, partly in libraries already unloaded, which a suppression cannot
    // name; the program's own leaks are looked for by the X11 tests.
    std::vector<std::string> environment = wayland.environment();
    environment.emplace_back("ASAN_OPTIONS=detect_leaks=0");
    GameProcess game(PELZAK_BINARY, dir.path(), "", {}, environment);
    const sim::SimRun menu = simulate(default_settings, "").run;
    // The compositor shows the window's frame after the program has presented it.
    const bool shown = test::wait_for(
        game,
        [&] {
            Picture p;
            return test::grab_window(*x_, "root", dir.path() + "/root.ppm", p) &&
                   find_screen(p, menu.screen);
        },
        15'000);
    EXPECT_TRUE(shown) << "the menu is not on Weston's output; the program said: " << game.errors();
    EXPECT_EQ(game.wait_exit(0), std::nullopt) << game.output();
    kill(game.pid(), SIGTERM);
    EXPECT_EQ(game.wait_exit(10'000), 0) << game.errors();
    EXPECT_EQ(game.output(), "");
    EXPECT_TRUE(dir.exists("config/pelzak/window.conf"));
}

// Every core busy with a loop of its own while it lives: the window's timing then differs from
// run to run.
class BusyMachine {
  public:
    BusyMachine() {
        const long cores = sysconf(_SC_NPROCESSORS_ONLN);
        for (long i = 0; i < cores; ++i) {
            const pid_t pid = fork();
            if (pid == 0) {
                volatile unsigned spin = 0;
                while (true)
                    spin = spin + 1;
            }
            if (pid > 0) loops_.push_back(pid);
        }
    }
    ~BusyMachine() {
        for (pid_t pid : loops_) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    BusyMachine(const BusyMachine&) = delete;
    BusyMachine& operator=(const BusyMachine&) = delete;

  private:
    std::vector<pid_t> loops_;
};

class Replays : public Window, public ::testing::WithParamInterface<bool> {};

// A game played in the window keeps its replay; the simulator replaying it ends on the window's
// last picture, pixel for pixel, with the same settings file; on a busy machine too.
TEST_P(Replays, AGamePlayedInTheWindowReplaysExactlyOnTheSimulator) {
    std::optional<BusyMachine> busy;
    if (GetParam()) busy.emplace();
    const std::string settings = test::settings_bytes("Nie", 1, 1, "Ala", -1);
    start(settings);
    expect_screen(simulate(settings, "").run);
    keys("Down Up Return");
    bool board = false;
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!board && std::chrono::steady_clock::now() < give_up) {
        const Picture p = grab();
        for (int x = 4; x < 470 && !board; x += 2)
            board = colour_at(p, x, 460) == 14;
    }
    ASSERT_TRUE(board) << "no game started";
    keys("Up");
    wait_turns(3);
    keys("Left");
    wait_turns(2);
    keys("Escape");
    input_->type({"Zabovedot", "oacute", "lstroke", "wacute", "w", "Return"}, *game_);
    std::string saved_now;
    ASSERT_TRUE(test::wait_for(
        *game_, [&] { return (saved_now = dir_->read("pelzak.ini")) != settings; }, 10'000))
        << "the name was not saved";
    // Then the main screen, as it starts with the settings saved.
    expect_screen(simulate(saved_now, "").run);
    const Picture last = grab();
    keys("Escape");
    ASSERT_EQ(game_->wait_exit(10'000), 0)
        << "errors: [" << game_->errors() << "] output: [" << game_->output() << "]";
    busy.reset();
    const std::string saved = dir_->read("pelzak.ini");
    ASSERT_NE(saved, settings) << "the name was not saved";

    const std::string replay = dir_->path() + "/replays/last.pzr";
    ASSERT_TRUE(dir_->exists("replays/last.pzr"));
    EXPECT_EQ(dir_->read("replays/best.pzr"), dir_->read("replays/last.pzr"));
    GameDir elsewhere;
    sim::SimHost host(sim::SimConfig{});
    ReplayFiles files;
    files.replay = replay;
    const ReplayOutcome o = run_with_replays(host, program_main, files);
    ASSERT_EQ(o.status, 0) << o.message << "\n"
                           << dir_->read("replays/last.pzr") << game_->errors();
    std::string where;
    EXPECT_EQ(differences(last, host.screen(), where), 0) << where;
    // The replay plays on a copy of the folder and tells what it left there.
    EXPECT_EQ(o.settings_after.value_or(""), saved);
}

INSTANTIATE_TEST_SUITE_P(Window, Replays, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "busy" : "idle"; });

// pelzak --replay plays the recording back at its pace: the window ends on the recorded run's
// screen and the program ends with the run's status, while the game folder's own settings file
// stays as it was, although the recorded run stored a new best score.
TEST_F(Window, AReplayPlaysBackOnACopyOfTheGameFolder) {
    const std::string settings = test::settings_bytes("Nie", 1, 1, "Ala", -1);
    replay_ = recorded_game(settings, best_game_script + "key Esc\n");
    start(settings, {"--replay", "game.pzr"});
    expect_screen(simulate(settings, best_game_script).run);
    EXPECT_EQ(game_->wait_exit(10'000), 0) << game_->errors();
    EXPECT_EQ(dir_->read("pelzak.ini"), settings);
    EXPECT_FALSE(dir_->exists("replays/last.pzr"));
}

// The player's own Esc (or the close button) ends a playback at once, with status 0.
TEST_F(Window, EscEndsAPlayback) {
    const std::string settings = test::settings_bytes("Nie", 1, 1, "Ala", -1);
    replay_ = recorded_game(settings, best_game_script + "key Esc\n");
    start(settings, {"--replay", "game.pzr"});
    keys("Escape");
    EXPECT_EQ(game_->wait_exit(5'000), 0) << game_->errors();
    EXPECT_EQ(dir_->read("pelzak.ini"), settings);
}

}  // namespace
}  // namespace pelzak
