#include "host_kit/input_queue.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace pelzak {
namespace {

// What reached the platform, as the hand-over would have it.
class Arrived final : public InputSink {
  public:
    void enter(const InputEvent& event) override { events.push_back(event); }
    std::vector<InputEvent> events;
};

class Queue : public ::testing::Test {
  protected:
    void SetUp() override { queue.connect(arrived); }
    InputQueue queue;
    Arrived arrived;
};

TEST_F(Queue, EachEventGoesOnAsItComesInThePlayersOrder) {
    queue.push_key(13, 28);
    ASSERT_EQ(arrived.events.size(), 1U);  // at once, not when the program takes its input
    queue.move_pointer(5, 6);
    queue.set_button(button_bit_right, true);
    queue.push_ctrl_break();
    queue.push_close();
    ASSERT_EQ(arrived.events.size(), 5U);
    EXPECT_EQ(arrived.events[0].kind, InputEvent::Kind::key);
    EXPECT_EQ(arrived.events[0].scan, 28);
    EXPECT_EQ(arrived.events[1].kind, InputEvent::Kind::pointer);
    EXPECT_EQ(arrived.events[1].y, 6);
    EXPECT_EQ(arrived.events[2].kind, InputEvent::Kind::buttons);
    EXPECT_EQ(arrived.events[2].buttons, button_bit_right);
    EXPECT_EQ(arrived.events[3].kind, InputEvent::Kind::ctrl_break);
    EXPECT_EQ(arrived.events[4].kind, InputEvent::Kind::close);
}

struct UnchangedCase {
    std::string name;
    std::function<void(InputQueue&)> before;
    std::function<void(InputQueue&)> again;
};

void PrintTo(const UnchangedCase& c, std::ostream* os) {
    *os << c.name;
}

class NothingChanged : public Queue, public ::testing::WithParamInterface<UnchangedCase> {};

TEST_P(NothingChanged, AddsNoEvent) {
    GetParam().before(queue);
    const std::size_t before = arrived.events.size();
    GetParam().again(queue);
    EXPECT_EQ(arrived.events.size(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NothingChanged,
    ::testing::Values(UnchangedCase{"MoveToWhereThePointerIs",
                                    [](InputQueue& q) { q.move_pointer(3, 4); },
                                    [](InputQueue& q) { q.move_pointer(3, 4); }},
                      UnchangedCase{"PressOfAHeldButton",
                                    [](InputQueue& q) { q.set_button(button_bit_left, true); },
                                    [](InputQueue& q) { q.set_button(button_bit_left, true); }},
                      UnchangedCase{"ReleaseOfAButtonNotHeld", [](InputQueue&) {},
                                    [](InputQueue& q) { q.set_button(button_bit_middle, false); }},
                      UnchangedCase{"TheSameMask", [](InputQueue& q) { q.set_buttons(3); },
                                    [](InputQueue& q) { q.set_buttons(3); }}),
    [](const auto& info) { return info.param.name; });

// The first move goes on wherever it is, the corner too: the driver has not had it yet.
TEST_F(Queue, TheFirstMoveGoesOnEvenToTheCorner) {
    queue.move_pointer(0, 0);
    EXPECT_EQ(arrived.events.size(), 1U);
}

// A host ends its waits at once for a close the program has not taken, and no longer after.
TEST_F(Queue, KnowsWhatCameSinceTheProgramTookItsInput) {
    EXPECT_TRUE(queue.empty());
    queue.push_key(27, 1);
    queue.push_close();
    EXPECT_EQ(queue.size(), 2U);
    EXPECT_TRUE(queue.close_waiting());
    queue.taken();
    EXPECT_TRUE(queue.empty());
    EXPECT_FALSE(queue.close_waiting());
    EXPECT_EQ(arrived.events.size(), 2U);  // the bookkeeping keeps no event back
}

}  // namespace
}  // namespace pelzak
