// The program's clock while a replay plays, as the player drives it: it goes at a rate of the
// real time (1, 2, 4, 8 times), as fast as the host goes (rate 0: every wait is over at once and
// the clock jumps to its end), or stands still; while it stands still, a step lets the run go on
// to its next hand-over point; a seek plays the run again from its start at full speed up to the
// time sought and stands still there. The host tells it the real time and where the run is; it
// says what the host does at each of the program's polls and waits.
#pragma once

#include <cstdint>
#include <optional>

namespace pelzak {

class PlaybackClock {
  public:
    // What the host does now at a poll or a wait of the program.
    enum class Turn : std::uint8_t {
        go,     // a poll goes on; a wait is over (the clock has reached its deadline)
        rest,   // a wait rests until rest_until_us of the real time, then asks again
        hold,   // the clock stands still: rest until the player does something, then ask again
        leave,  // a seek was asked for: end the run (the host starts it again)
    };
    struct Step {
        Turn turn = Turn::go;
        std::int64_t rest_until_us = 0;  // with rest, on the real clock
    };

    // The program's time at the real time real_us.
    std::int64_t now_us(std::int64_t real_us) const;

    // rate 1, 2, 4, 8, or 0 for as fast as the host goes; the clock goes on from where it is.
    void set_rate(int rate, std::int64_t real_us);
    int rate() const { return rate_; }
    // The player's pause; going on again leaves a step unfinished.
    void set_paused(bool paused, std::int64_t real_us);
    bool paused() const { return paused_; }
    // While paused: the run goes on to its next hand-over point (see reached).
    void step();
    // Asks for the run to be played again up to the program's time target_us (below 0: 0).
    void seek(std::int64_t target_us);
    // The run the host starts (again): the clock at 0, at full speed up to a time sought.
    void begin_run(std::int64_t real_us);
    // Whether the run ended for a seek: the host starts it again.
    bool restarting() const { return seek_asked_us_.has_value(); }
    // Whether a seek is being played up to.
    bool seeking() const { return seek_to_us_.has_value(); }
    // Where the player stands at the real time real_us: the time sought while a seek is asked
    // for or played up to, else the clock's time. Seeks go from here.
    std::int64_t position_us(std::int64_t real_us) const;

    // The host tells where the run is at each of its polls and waits: the hand-over point's
    // number, which grows as the run goes on. A step ends at the first point past the one
    // where it was asked for.
    void reached(std::uint64_t handover);
    std::uint64_t handover() const { return handover_; }

    // At a poll of the program.
    Step at_poll() const;
    // At a wait of the program until its clock reads deadline_us, at the real time real_us.
    Step at_wait(std::int64_t deadline_us, std::int64_t real_us);

    // Whether the clock stands still for the player: paused with no step going, and no seek.
    bool standing() const { return paused_ && !stepping_ && !seek_to_us_; }
    // Whether the program's time goes faster than the host can show a picture of it in time.
    bool fast() const { return rate_ == 0 || seek_to_us_.has_value(); }
    // The speaker is heard only while the clock goes at the real time.
    bool audible() const { return rate_ == 1 && !fast() && !paused_; }

  private:
    void anchor(std::int64_t real_us);
    // A seek reached: the clock stands still there.
    void arrive(std::int64_t real_us);

    std::int64_t clock_us_ = 0;   // the program's time when the real time was anchor_us_
    std::int64_t anchor_us_ = 0;  // on the real clock
    int rate_ = 1;
    bool paused_ = false;
    bool stepping_ = false;
    std::uint64_t step_from_ = 0;  // the hand-over point where the step was asked for
    std::uint64_t handover_ = 0;
    std::optional<std::int64_t> seek_to_us_;
    std::optional<std::int64_t> seek_asked_us_;
};

}  // namespace pelzak
