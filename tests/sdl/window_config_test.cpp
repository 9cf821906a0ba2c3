// The window's config file: what is written is read back the same; a damaged line leaves its
// default and spoils nothing else.
#include "programs/window/window_config.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "support/game_dir.h"

namespace pelzak::sdl {
namespace {

TEST(WindowConfig, WrittenIsReadBack) {
    WindowConfig c;
    c.width = 1400;
    c.height = 1000;
    c.x = -20;
    c.y = 40;
    c.fullscreen = true;
    c.scale_mode = ScaleMode::fill;
    c.volume = 0;
    c.sound = false;
    c.pause_when_away = false;
    const WindowConfig back = parse_window_config(format_window_config(c));
    EXPECT_EQ(back.width, 1400);
    EXPECT_EQ(back.height, 1000);
    EXPECT_EQ(back.x, -20);
    EXPECT_EQ(back.y, 40);
    EXPECT_TRUE(back.fullscreen);
    EXPECT_EQ(back.scale_mode, ScaleMode::fill);
    EXPECT_EQ(back.volume, 0);
    EXPECT_FALSE(back.sound);
    EXPECT_FALSE(back.pause_when_away);
}

struct Damaged {
    const char* name;
    const char* text;
};

void PrintTo(const Damaged& c, std::ostream* os) {
    *os << c.name;
}

class DamagedConfig : public ::testing::TestWithParam<Damaged> {};

// Each text holds one good line (volume=70) among bad ones: the good one counts, the rest are
// the defaults.
TEST_P(DamagedConfig, GivesTheDefaultsWhereItIsDamaged) {
    const WindowConfig c = parse_window_config(GetParam().text);
    const WindowConfig defaults;
    EXPECT_EQ(c.width, defaults.width);
    EXPECT_EQ(c.height, defaults.height);
    EXPECT_EQ(c.x, std::nullopt);
    EXPECT_EQ(c.fullscreen, defaults.fullscreen);
    EXPECT_EQ(c.scale_mode, defaults.scale_mode);
    EXPECT_EQ(c.pause_when_away, defaults.pause_when_away);
    EXPECT_EQ(c.volume, 70);
}

INSTANTIATE_TEST_SUITE_P(
    WindowConfig, DamagedConfig,
    ::testing::Values(Damaged{"too_small", "width=100\nheight=480\nvolume=70\n"},
                      Damaged{"one_side", "width=800\nvolume=70\nx=5\n"},
                      Damaged{"not_numbers", "width=8e2\nheight=\nvolume=70\r\nx=--1\ny=2\n"},
                      Damaged{"bad_words", "fullscreen=1\npause-when-away=maybe\nvolume = 70\n"},
                      Damaged{"cut_short", "volume=70\nwidth=12"},
                      Damaged{"bad_scale_mode", "scale-mode=Fill\nvolume=70\nscale-mode=\n"},
                      Damaged{"huge_number", "width=99999999999999\nheight=600\nvolume=70\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WindowConfig, MissingFileGivesTheDefaults) {
    const WindowConfig c = read_window_config("/nonexistent/pelzak/window.conf");
    EXPECT_EQ(c.width, 0);
    EXPECT_EQ(c.volume, WindowConfig{}.volume);
}

// Dotfile managers keep the file as a link: it stays one, and the file it leads to takes the new
// settings whole. A link to something that is no regular file (a device) is left alone, and said.
TEST(WindowConfig, IsWrittenThroughItsLink) {
    test::GameDir dir(false);
    std::filesystem::create_directories("dotfiles");
    std::filesystem::create_directories("config");
    dir.write("dotfiles/window.conf", "volume=70\n");
    std::filesystem::create_symlink("../dotfiles/window.conf", "config/window.conf");
    WindowConfig c;
    c.volume = 15;
    EXPECT_EQ(write_window_config("config/window.conf", c), "");
    EXPECT_TRUE(std::filesystem::is_symlink("config/window.conf"));
    EXPECT_EQ(read_window_config("config/window.conf").volume, 15);
    EXPECT_EQ(dir.read("dotfiles/window.conf"), format_window_config(c));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("dotfiles"),
                            std::filesystem::directory_iterator()),
              1);  // no temporary file left

    std::filesystem::create_symlink("/dev/null", "config/null.conf");
    EXPECT_NE(write_window_config("config/null.conf", c).find("not a regular file"),
              std::string::npos);
    EXPECT_TRUE(std::filesystem::is_symlink("config/null.conf"));
}

// The hall is kept as given, only where it is a web address; none writes no line.
TEST(WindowConfig, TheHallIsKeptOnlyAsAWebAddress) {
    WindowConfig c;
    c.hall = "https://hall.example.org:8443/pelzak";
    EXPECT_EQ(parse_window_config(format_window_config(c)).hall, c.hall);
    EXPECT_EQ(format_window_config(WindowConfig{}).find("hall="), std::string::npos);
    EXPECT_EQ(parse_window_config("hall=file:///etc/passwd\n").hall, "");
    EXPECT_EQ(parse_window_config("hall = http://h:1 \r\n").hall, "http://h:1");
}

}  // namespace
}  // namespace pelzak::sdl
