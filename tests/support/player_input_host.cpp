/*
 * Turns a seed into a list of pumps and plays them to the program on a virtual clock.
 * generate_player puts the way to a screen first, then random pumps, then the releases still owed.
 * PlayerInputHost counts the program's polls and waits together, and when a pump's count is
 * reached it pushes that pump's steps into the input queue in one go. The draws share one random
 * engine, so adding, dropping or moving a draw changes what a seed produces from there on.
 */
#include "support/player_input_host.h"

#include <algorithm>
#include <sstream>

#include "host_kit/input_queue.h"
#include "pc/keyboard.h"

namespace pelzak::test {

namespace {

using Kind = PlayerStep::Kind;

PlayerStep key(std::uint8_t code, std::uint8_t scan) {
    return {.kind = Kind::key, .code = code, .scan = scan};
}
PlayerStep move(int x, int y) {
    return {.kind = Kind::move, .x = x, .y = y};
}
PlayerStep press(std::uint8_t bit) {
    return {.kind = Kind::press, .button = bit};
}
PlayerStep release(std::uint8_t bit) {
    return {.kind = Kind::release, .button = bit};
}

const PlayerStep enter = key(key_enter, 28);
const PlayerStep down = key(0, scan_down);

class Player {
  public:
    explicit Player(std::uint32_t seed) : random_(seed) {}

    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    bool chance(int percent) { return below(100) < percent; }

    PlayerStep any_key() {
        // The arrows stand twice, so 8 of the 12 equal chances are arrows; Esc is drawn apart, in
        // 4 of 100 keys.
        static const PlayerStep keys[] = {
            key(0, scan_up), key(0, scan_down),      key(0, scan_left), key(0, scan_right),
            key(0, scan_up), key(0, scan_down),      key(0, scan_left), key(0, scan_right),
            enter,           key(key_backspace, 14), key('a', 30),      key(' ', 57),
        };
        if (chance(4)) return key(key_esc, 1);
        return keys[below(std::size(keys))];
    }

    // Mostly onto a row of the options dialog or of the menu, inside or on its edges.
    PlayerStep any_place() {
        // Six in ten land in x 178 to 343 on four rows 20 apart, the first y 193 to 211; two in
        // ten land in x 508 to 612 on five rows from y 133. The offset of 0 to 18 leaves one line
        // between rows unhit.
        const int r = below(10);
        if (r < 6) return move(178 + below(166), 193 + 20 * below(4) + below(19));
        if (r < 8) return move(508 + below(105), 133 + 20 * below(5) + below(19));
        return move(below(640), below(480));
    }

    std::uint8_t any_button() {
        const int r = below(20);
        if (r == 0) return button_bit_middle;
        return r < 11 ? button_bit_left : button_bit_right;
    }

    int any_gap() {
        // Gaps are 1 to 8 calls in seven of ten draws, 9 to 60 in two and 61 to 400 in one, never
        // 0.
        const int r = below(10);
        if (r < 7) return 1 + below(8);
        if (r < 9) return 9 + below(52);
        return 61 + below(340);
    }

  private:
    std::mt19937 random_;
};

// The steps that lead from the menu to one screen.
std::vector<std::vector<PlayerStep>> start_of(std::uint32_t seed) {
    // Each inner list becomes a pump of its own, so the key presses come with gaps between them.
    switch (seed % 5) {
        case 0:
            return {{down}, {down}, {enter}};  // the options by keys
        case 1:
            // y 162 falls in the third menu row of any_place, 153 to 171; press and release share
            // a pump, which makes the click instant.
            return {{move(560, 162)}, {press(button_bit_left), release(button_bit_left)}};
        case 2:
            return {{enter}};  // a game
        case 3:
            return {{down}, {down}, {down}, {enter}};  // the help
        default:
            return {};
    }
}

const char* name_of(Kind kind) {
    switch (kind) {
        case Kind::key:
            return "key";
        case Kind::move:
            return "move";
        case Kind::press:
            return "press";
        case Kind::release:
            return "release";
    }
    return "?";
}

}  // namespace

std::vector<PlayerPump> generate_player(std::uint32_t seed) {
    Player player(seed);
    std::vector<PlayerPump> pumps;
    for (auto& steps : start_of(seed))
        pumps.push_back(PlayerPump{std::move(steps), player.any_gap()});
    // Releases of held buttons, each due in the pump of that index.
    std::vector<std::pair<std::size_t, std::uint8_t>> held;
    const int count = 10 + player.below(31);
    for (int i = 0; i < count; ++i) {
        PlayerPump pump;
        pump.calls_before = player.any_gap();
        // The place this pump will take in pumps, with the starting pumps counted; held uses the
        // same numbering.
        const std::size_t index = pumps.size();
        for (auto it = held.begin(); it != held.end();) {
            if (it->first != index) {
                ++it;
                continue;
            }
            pump.steps.push_back(release(it->second));
            it = held.erase(it);
        }
        // Of 100 draws 25 give a key, 20 a move, 20 an instant click, 25 a held click and 10 both
        // buttons.
        const int r = player.below(100);
        if (r < 25) {
            pump.steps.push_back(player.any_key());
        } else if (r < 45) {
            pump.steps.push_back(player.any_place());
        } else if (r < 65 || r >= 90) {
            // An instant click, after a move to its place now and then; or both buttons.
            if (r < 65 && player.chance(40)) pump.steps.push_back(player.any_place());
            const std::uint8_t first = player.any_button();
            pump.steps.push_back(press(first));
            if (r >= 90) {
                const std::uint8_t second =
                    first == button_bit_left ? button_bit_right : button_bit_left;
                pump.steps.push_back(press(second));
                const bool first_up_first = player.chance(50);
                pump.steps.push_back(release(first_up_first ? first : second));
                pump.steps.push_back(release(first_up_first ? second : first));
            } else {
                pump.steps.push_back(release(first));
            }
        } else {
            // A held click: the release comes with a later pump.
            if (player.chance(50)) pump.steps.push_back(player.any_place());
            const std::uint8_t button = player.any_button();
            pump.steps.push_back(press(button));
            // Due one to three pumps later: a press in pump 7 is released in 8, 9 or 10.
            held.emplace_back(index + 1 + static_cast<std::size_t>(player.below(3)), button);
        }
        pumps.push_back(std::move(pump));
    }
    // A release due past the end of the loop would be lost, so what is left in held goes into one
    // more pump.
    PlayerPump last;
    for (const auto& h : held)
        last.steps.push_back(release(h.second));
    last.calls_before = 1;
    if (!last.steps.empty()) pumps.push_back(std::move(last));
    return pumps;
}

std::string describe(const std::vector<PlayerPump>& pumps) {
    std::ostringstream out;
    for (const PlayerPump& pump : pumps) {
        out << "after " << pump.calls_before << ":";
        for (const PlayerStep& s : pump.steps) {
            out << ' ' << name_of(s.kind);
            // The int conversions print the bytes as numbers; an 8-bit value would go out as a
            // character.
            if (s.kind == Kind::key) out << ' ' << int{s.code} << '/' << int{s.scan};
            if (s.kind == Kind::move) out << ' ' << s.x << ',' << s.y;
            if (s.kind == Kind::press || s.kind == Kind::release) out << ' ' << int{s.button};
        }
        out << '\n';
    }
    return out.str();
}

LocalTime PlayerInputHost::local_time() {
    // The clock starts at noon: 1,500,000 microseconds are 150 hundredths, which gives
    // 12:00:01.50.
    const std::int64_t cs = 12 * 360000 + clock_us_ / 10'000;
    LocalTime t;
    t.hour = static_cast<std::uint8_t>(cs / 360000 % 24);
    t.minute = static_cast<std::uint8_t>(cs / 6000 % 60);
    t.second = static_cast<std::uint8_t>(cs / 100 % 60);
    t.hundredths = static_cast<std::uint8_t>(cs % 100);
    return t;
}

void PlayerInputHost::poll(bool idle) {
    // A waiting program polls in a tight loop while the player takes his time.
    clock_us_ += idle ? 1000 : 1;
    call(idle);
}

void PlayerInputHost::wait_until(std::int64_t deadline_us) {
    clock_us_ = std::max(clock_us_, deadline_us);
    call(false);
}

void PlayerInputHost::call(bool idle) {
    if (next_pump_ < pumps_.size()) {
        // The call that reaches the count delivers: with calls_before 3, two calls return and the
        // third pushes the steps. One call delivers one pump at most.
        if (++calls_ < pumps_[next_pump_].calls_before) return;
        calls_ = 0;
        for (const PlayerStep& s : pumps_[next_pump_++].steps) {
            switch (s.kind) {
                case Kind::key:
                    input_.push_key(s.code, s.scan);
                    break;
                case Kind::move:
                    input_.move_pointer(s.x, s.y);
                    break;
                case Kind::press:
                case Kind::release:
                    input_.set_button(s.button, s.kind == Kind::press);
                    break;
            }
        }
        return;
    }
    // The call after the last pump's closes the window, once. From then on idle polls are counted,
    // and the 100,001st ends the run.
    if (!closed_) {
        closed_ = true;
        input_.push_close();
        return;
    }
    // A program that goes on waiting after the close would wait for ever.
    if (idle && ++idle_after_close_ > 100'000) throw HostStop{124};
}

}  // namespace pelzak::test
