// When a host may stop running and wait for the outside world: the program polls for input
// without pause while it waits for a key or a click, so after this many polls in a row that
// found nothing and did nothing else (Host::poll's idle), the host blocks until input, a signal
// or a close arrives. A key still arrives at once; a poll loop with work between its polls never
// blocks.
#pragma once

namespace pelzak {

inline constexpr int idle_polls_before_block = 8;

// The polls in a row that found nothing: a host notes each poll, and may block (or take its next
// step) once enough quiet ones came in a row.
class QuietPolls {
  public:
    // One more poll, quiet or not; true once idle_polls_before_block quiet ones came in a row,
    // and for every quiet one after.
    bool note(bool quiet) {
        if (!quiet) {
            count_ = 0;
        } else if (count_ < idle_polls_before_block) {
            ++count_;
        }
        return count_ >= idle_polls_before_block;
    }
    void restart() { count_ = 0; }

  private:
    int count_ = 0;
};

}  // namespace pelzak
