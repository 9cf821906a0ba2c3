// pelzak-long-game MINUTES: writes a pelzak-sim script of one game at level 5 that lasts about
// that long (bench/scripts/ten_minute_game.txt is one of ten minutes), in one run of the program.
//
// The snake switches its growth off with Alt+X and then runs laps of a 10 x 10 square in the
// lower right of the board, so it never dies. A key turns the snake only in the turn that reads
// it, and every food eaten makes its turn longer, so each key is decided as the run goes: when
// the program begins the wait of a turn that needs a key, the key is scripted for the middle of
// that wait. Run it in a folder holding EGAVGA.BGI; it writes the settings file it plays with.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "hosts/sim/key_names.h"
#include "hosts/sim/sim_host.h"
#include "runs/host_wrapper.h"
#include "runs/run.h"
#include "shell/program.h"

namespace {

using namespace pelzak;

constexpr const char* settings =
    "[Dzwiek]\r\nTak\r\n[Poziom]\r\n5\r\n[Odliczanie]\r\n1\r\n[Najlepszy]\r\n\r\n30000\r\n";
constexpr std::int64_t turn_wait_us = 250'000;  // a turn's wait at level 5
constexpr int lap = 36;                         // turns in one lap of the square

struct Planned {
    int turn;
    const char* key;
};
constexpr Planned lap_turns[] = {{10, "Up"}, {19, "Left"}, {28, "Down"}, {37, "Right"}};

// The script as it is decided: each key at a time in whole milliseconds.
struct Script {
    std::vector<std::pair<std::int64_t, std::string>> lines;
    void add(std::int64_t time_ms, std::string action) {
        lines.emplace_back(time_ms, std::move(action));
    }
    std::string text() const {
        std::string out;
        std::int64_t now = 0;
        for (const auto& [time_ms, action] : lines) {
            if (time_ms > now) {
                out += "wait " + std::to_string(time_ms - now) + "\n";
                now = time_ms;
            }
            out += action + "\n";
        }
        return out;
    }
};

// Watches the turns' waits and scripts the next key into the wait of the turn that needs it.
class Steering final : public HostWrapper {
  public:
    Steering(sim::SimHost& sim, std::int64_t game_ms)
        : HostWrapper(sim), sim_(sim), game_ms_(game_ms) {
        press(0, "Enter");
        plan_.push_back({1, "Alt+X"});
    }

    void wait_until(std::int64_t deadline_us) override {
        const std::int64_t now = sim_.now_us();
        if (!done_ && deadline_us - now == turn_wait_us) turn_begins(now);
        HostWrapper::wait_until(deadline_us);
    }

    const Script& script() const { return script_; }

  private:
    void turn_begins(std::int64_t now_us) {
        ++turns_;
        const std::int64_t at = now_us / 1000 + 100;
        if (turns_ == 1) start_ms_ = now_us / 1000;
        if (plan_.empty()) {
            for (const Planned& p : lap_turns)
                plan_.push_back({p.turn + lap * laps_, p.key});
            ++laps_;
        }
        if (plan_.front().turn != turns_) return;
        const Planned next = plan_.front();
        plan_.pop_front();
        if (at - start_ms_ > game_ms_) {
            press(at, "Esc");         // ends the game after this turn
            press(at + 3000, "Esc");  // and the menu
            done_ = true;
            return;
        }
        press(at, next.key);
    }

    void press(std::int64_t at_ms, const char* key) {
        script_.add(at_ms, std::string("key ") + key);
        const auto stroke = sim::key_by_name(key);
        sim::Action a;
        a.time_us = at_ms * 1000;
        a.code = stroke->code;
        a.scan = stroke->scan;
        sim_.add_action(a);
    }

    sim::SimHost& sim_;
    std::int64_t game_ms_;
    Script script_;
    std::deque<Planned> plan_;
    int turns_ = 0;
    int laps_ = 0;
    std::int64_t start_ms_ = 0;
    bool done_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    const long minutes = argc == 2 ? std::strtol(argv[1], nullptr, 10) : 0;
    if (minutes < 1 || minutes > 24 * 60) {
        std::cerr << "usage: pelzak-long-game MINUTES (1 to 1440), in a folder with EGAVGA.BGI\n";
        return 2;
    }
    std::FILE* ini = std::fopen("pelzak.ini", "wb");
    if (ini == nullptr || std::fputs(settings, ini) < 0 || std::fclose(ini) != 0) {
        std::cerr << "pelzak-long-game: cannot write pelzak.ini here\n";
        return 1;
    }
    sim::SimHost sim{sim::SimConfig{}};
    Steering steering(sim, minutes * 60 * 1000);
    const int status = run_program(steering, program_main);
    if (status != 0) {
        std::cerr << "pelzak-long-game: the game ended with status " << status << "\n";
        return 1;
    }
    std::cout << "# One game of " << minutes
              << " minutes at level 5: made by tools/make-long-game.\n"
              << steering.script().text();
    return 0;
}
