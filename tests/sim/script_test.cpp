#include <gtest/gtest.h>

#include <variant>
#include <vector>

#include "platform/sim/script.h"

namespace pelzak::sim {
namespace {

std::vector<Action> parsed(std::string_view text) {
    auto result = parse_script(text);
    if (auto* error = std::get_if<ScriptError>(&result)) {
        ADD_FAILURE() << "line " << error->line << ": " << error->message;
        return {};
    }
    return std::get<std::vector<Action>>(result);
}

TEST(Script, WaitsMoveTheTimeOfTheActionsAfterThem) {
    const auto actions = parsed("key a\r\nwait 100\n\n# a comment\nkey b c\nwait 50\nmouse 3 4\n");
    ASSERT_EQ(actions.size(), 4u);
    EXPECT_EQ(actions[0].time_us, 0);
    EXPECT_EQ(actions[1].time_us, 100'000);
    EXPECT_EQ(actions[2].time_us, 100'000);
    EXPECT_EQ(actions[3].time_us, 150'000);
    EXPECT_EQ(actions[3].kind, Action::Kind::pointer);
    EXPECT_EQ(actions[3].x, 3);
    EXPECT_EQ(actions[3].y, 4);
}

TEST(Script, ClickIsMovePressWaitRelease) {
    const auto actions = parsed("click 100 200 right\nkey x\n");
    ASSERT_EQ(actions.size(), 4u);
    EXPECT_EQ(actions[0].kind, Action::Kind::pointer);
    EXPECT_EQ(actions[1].kind, Action::Kind::press);
    EXPECT_EQ(actions[1].button, 2);
    EXPECT_EQ(actions[2].kind, Action::Kind::release);
    EXPECT_EQ(actions[2].time_us, 20'000);
    EXPECT_EQ(actions[3].time_us, 20'000);  // the click's wait moves the script on
}

TEST(Script, TypeGivesCodePage852Codes) {
    const auto actions = parsed("type Zażółć gęślą jaźń ĄĆĘŁŃÓŚŹŻ\n");
    std::string codes;
    for (const Action& a : actions)
        codes += static_cast<char>(a.code);
    EXPECT_EQ(codes,
              "Za\xBE\xA2\x88\x86 g\xA9\x98l\xA5 ja\xAB\xE4 "
              "\xA4\x8F\xA8\x9D\xE3\xE0\x97\x8D\xBD");
}

TEST(Script, KeyNamesGiveTheCodesThePcQueues) {
    struct Case {
        const char* name;
        std::uint8_t code, scan;
    };
    const Case cases[] = {
        {"Enter", 13, 28}, {"Esc", 27, 1},    {"Backspace", 8, 14}, {"Tab", 9, 15},
        {"Space", 32, 57}, {"Up", 0, 72},     {"Down", 0, 80},      {"Left", 0, 75},
        {"Right", 0, 77},  {"Home", 0, 71},   {"End", 0, 79},       {"PgUp", 0, 73},
        {"PgDn", 0, 81},   {"Ins", 0, 82},    {"Del", 0, 83},       {"F1", 0, 59},
        {"F10", 0, 68},    {"F11", 0, 133},   {"F12", 0, 134},      {"Alt+X", 0, 45},
        {"Alt+A", 0, 30},  {"Ctrl+A", 1, 30}, {"Ctrl+Z", 26, 44},   {"a", 'a', 30},
        {"7", '7', 8},     {";", ';', 39}};
    for (const Case& c : cases) {
        const auto actions = parsed(std::string("key ") + c.name);
        ASSERT_EQ(actions.size(), 1u) << c.name;
        EXPECT_EQ(actions[0].code, c.code) << c.name;
        EXPECT_EQ(actions[0].scan, c.scan) << c.name;
    }
    const auto brk = parsed("key Ctrl+Break");
    ASSERT_EQ(brk.size(), 1u);
    EXPECT_EQ(brk[0].kind, Action::Kind::ctrl_break);
}

}  // namespace
}  // namespace pelzak::sim
